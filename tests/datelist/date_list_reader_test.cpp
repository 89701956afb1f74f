/*
 * Feeds date lists held as strings to ReadDateList and checks what comes back, or which diagnostic
 * is thrown. The accepted inputs are built from Header plus literal count and period lines, and
 * are checked through the locations and through PeriodsOf, which picks one location's periods out
 * of the list. The refused inputs sit in one table of Refusal values, and DateListRefusal runs the
 * same check on each: a FatalError must name the file, the line and the reason.
 */
#include "datelist/date_list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/fatal_error.h"

namespace quill {
namespace {

// Pads with blanks up to kNameWidth bytes; a longer name would be cut there. The width counts
// bytes, not characters, so a two-byte UTF-8 letter uses up two of them.
std::string Padded(std::string_view name) {
  std::string bytes(name);
  bytes.resize(kNameWidth, ' ');
  return bytes;
}

// A header line for `name`, with its CR LF.
std::string Header(std::string_view name) { return Padded(name) + " 000000 0000000 0000\r\n"; }

// Keeps the padding blanks, which is why the tests compare against Padded(...) and not against the
// bare name.
std::string NameText(const NameField& name) { return {name.bytes.begin(), name.bytes.end()}; }

TEST(DateListReader, ReadsBlocksAsTheWriterWritesThem) {
  // The three blocks have two, zero and one periods, so a reader that loses its place after an
  // empty block would misread Ridge. The literal with the accented letter is split because a hex
  // escape takes in all hex digits that follow, and the "e" would otherwise join \xA9.
  const std::string bytes = Header("North gate") +
                            "  2\r\n"
                            "2016  3  5 2016  4 12\r\n"
                            "2016 10  1 2016 11 23\r\n" +
                            Header(
                                "  Vall\xC3\xA9"
                                "e, \"B\"") +
                            "  0\r\n" + Header("Ridge") +
                            "  1\r\n"
                            "2000  2 29 2001  1  1\r\n";
  const DateList list = ReadDateList(bytes, "DateList.txt");
  ASSERT_EQ(list.locations.size(), 3U);
  EXPECT_EQ(NameText(list.locations[0].name), Padded("North gate"));
  // Leading blanks, the comma, the quotes and the non-ASCII bytes must all come through unchanged.
  EXPECT_EQ(NameText(list.locations[1].name), Padded("  Vall\xC3\xA9"
                                                     "e, \"B\""));
  EXPECT_EQ(list.locations[1].period_count, 0U);
  EXPECT_EQ(list.locations[2].header_line, 7);
  const auto north = list.PeriodsOf(list.locations[0]);
  ASSERT_EQ(north.size(), 2U);
  EXPECT_EQ(north[1].start_year, 2016);
  EXPECT_EQ(north[1].start_month, 10);
  EXPECT_EQ(north[1].stop_day, 23);
  // A size of 1 shows that the slice starts after North gate's two periods and does not include
  // them.
  const auto ridge = list.PeriodsOf(list.locations[2]);
  ASSERT_EQ(ridge.size(), 1U);
  // 2000 is divisible by 400 and so has a 29 February; the refusals below hold 1900, which has
  // none.
  EXPECT_EQ(ridge[0].start_day, 29);
}

TEST(DateListReader, TakesLfLineEndsAndALastLineWithoutItsEnd) {
  const std::string crlf =
      Header("A") + "  2\r\n2017  1  1 2017  1  9\r\n2017  1  9 2017  2  3\r\n";
  std::string lf;
  // Dropping each CR leaves the same lines ended by LF alone, so both texts must read alike.
  for (const char c : crlf) {
    if (c != '\r') lf += c;
  }
  lf.pop_back();  // no line end after the last line
  const DateList from_crlf = ReadDateList(crlf, "DateList.txt");
  const DateList from_lf = ReadDateList(lf, "DateList.txt");
  ASSERT_EQ(from_lf.periods.size(), 2U);
  EXPECT_EQ(from_lf.periods[1].start_day,
            9);  // shares its first day with the last of the one before
  EXPECT_EQ(from_lf.periods[1].stop_month, from_crlf.periods[1].stop_month);
  // An empty file is a valid list of no locations, not an error.
  EXPECT_EQ(ReadDateList("", "DateList.txt").locations.size(), 0U);
}

// One input that must be refused. The message starts with the line number, since the test joins it
// directly to "survey/DateList.txt, line ".
struct Refusal {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::string bytes;
  const char* message;  // what the diagnostic holds, after the file's name
};

class DateListRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DateListRefusal, NamesTheLine) {
  try {
    ReadDateList(GetParam().bytes, "survey/DateList.txt");
    // Reached when nothing was thrown. An exception of another type is not caught here and fails
    // the test through GoogleTest.
    FAIL() << "the date list was read";
  } catch (const FatalError& failure) {
    // A substring search, so a message in the table may stop short of the diagnostic's full text.
    EXPECT_NE(std::string(failure.what())
                  .find(std::string("survey/DateList.txt, line ") + GetParam().message),
              std::string::npos)
        << failure.what();
  }
}

const std::string kGood = Header("A") + "  1\r\n2017  3  1 2017  3  9\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DateListRefusal,
    ::testing::Values(
        Refusal{"ShortHeader", "North gate 000000 0000000 0000\r\n  0\r\n",
                "1: a location's header was expected"},
        Refusal{"HeaderWithOtherZeros", kGood + "B                         000000 0000001 0000\r\n",
                "4: a location's header was expected"},
        Refusal{"BlankLine", kGood + "\r\n" + kGood, "4: a location's header was expected"},
        Refusal{"CountNotANumber", Header("A") + " x1\r\n", "2: a period count was expected"},
        Refusal{"CountNegative", Header("A") + " -1\r\n", "2: a period count was expected"},
        Refusal{"CountOfAsterisks", Header("A") + "***\r\n", "2: the period count is asterisks"},
        Refusal{"CountAboveThePeriodsAtTheEnd", Header("A") + "  2\r\n2017  3  1 2017  3  9\r\n",
                "2: the count on line 2 gives 2 periods, but the file ends after 1"},
        Refusal{"CountAboveThePeriodsBeforeAHeader",
                Header("A") + "  2\r\n2017  3  1 2017  3  9\r\n" + kGood,
                "4: a period line was expected, as the count on line 2 gives 2 periods and 1"},
        Refusal{"CountBelowThePeriods", kGood + "2017  4  1 2017  4  9\r\n",
                "4: a location's header was expected, but this is a period line beyond the 1 "
                "that the count on line 2 gives"},
        Refusal{"HeaderWithoutCount", Header("A"), "1: the file ends after a location's header"},
        Refusal{"YearOfAsterisks", Header("A") + "  1\r\n****  3  1 2017  3  9\r\n",
                "3: the start year is asterisks"},
        Refusal{"StopMonthOfAsterisks", Header("A") + "  1\r\n2017  3  1 2017 **  9\r\n",
                "3: the stop month is asterisks"},
        Refusal{"LetterInAYear", Header("A") + "  1\r\n2O17  3  1 2017  3  9\r\n",
                "3: the start year \"2O17\" is not a number"},
        Refusal{"PeriodLineTooLong", Header("A") + "  1\r\n2017  3  1 2017  3  9 \r\n",
                "3: a period line was expected"},
        Refusal{
            "MonthThirteen", Header("A") + "  1\r\n2017 13  1 2018  1  9\r\n",
            "3: the start date 2017-13-01 does not exist in the calendar: there is no month 13"},
        Refusal{"TwentyNinthOfFebruary1900", Header("A") + "  1\r\n1900  2 20 1900  2 29\r\n",
                "3: the stop date 1900-02-29 does not exist in the calendar: that month has no day "
                "29"},
        Refusal{"ThirtyFirstOfApril", Header("A") + "  1\r\n2017  4 31 2017  5  9\r\n",
                "3: the start date 2017-04-31 does not exist"},
        Refusal{"YearZero", Header("A") + "  1\r\n   0  3  1 2017  3  9\r\n",
                "3: the start date 0000-03-01 does not exist in the calendar: the calendar begins "
                "with year 1"},
        Refusal{"StopBeforeStart", Header("A") + "  1\r\n2017  3  9 2017  3  1\r\n",
                "3: the period stops on 2017-03-01, before it starts on 2017-03-09"},
        Refusal{"PeriodsOverlapping",
                Header("A") + "  2\r\n2017  3  1 2017  3  9\r\n2017  3  8 2017  4  9\r\n",
                "4: the period starts on 2017-03-08, before the period on the line above stops on "
                "2017-03-09"}),
    [](const ::testing::TestParamInfo<Refusal>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quill
