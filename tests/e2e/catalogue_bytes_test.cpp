// Catalogues as other programs and people leave them: any byte in a text
// field or a separator column is data, any byte other than digits, blanks
// and one leading sign in a number field ends the run.

#include <regex>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

using namespace std::string_literals;

// A catalogue line with `column` (counted from 1) replaced by `byte`.
std::string WithByteAt(std::string line, std::size_t column, char byte) {
  line.at(column - 1) = byte;
  return line;
}

struct ReadableCase {
  const char* name;
  std::string catalogue;
  int runs, pictures, longest_run;
  std::string date_list;
};

void PrintTo(const ReadableCase& test, std::ostream* out) { *out << test.name; }

std::vector<ReadableCase> ReadableCatalogues() {
  const std::string gate_east = "Gate"s + '\0' + "East";
  const std::string utf8 = "K\xC3\xB6ln S\xC3\xBC"s + "d";
  const std::string latin1 = "K\xF6ln S\xFC"s + "d";
  const std::string bom = "\xEF\xBB\xBF";
  return {
      {"NulBytes",
       // A NUL in the name, in the picture field, in a separator column and
       // after column 62. "Gate" alone is another location.
       Picture(gate_east, "pic"s + '\0' + ".jpg", "2016-03-05") +
           Picture(gate_east, "p2.jpg", "2016"s + '\0' + "03-07" + '\0' + "after the day") +
           Picture("Gate", "p3.jpg", "2016-03-06"),
       2, 3, 2,
       Header(gate_east) + PeriodCount(1) + Period(2016, 3, 5, 2016, 3, 7) + Header("Gate") +
           PeriodCount(1) + Period(2016, 3, 6, 2016, 3, 6)},
      {"BytesAbove127",
       // UTF-8 and Latin-1 spellings of one name, and its plain spelling, are
       // three locations; high bytes in the separators are passed over.
       Picture(utf8, "\xE2\x80\x9C"s + "dawn\xE2\x80\x9D.jpg", "2016-05-01") +
           Picture(latin1, "x.jpg", "2016-05-02") + Picture("Koln Sud", "y.jpg", "2016-05-03") +
           WithByteAt(WithByteAt(Picture(utf8, "z.jpg", "2016-05-04"), 26, '\xA0'), 52, '\xFF'),
       4, 4, 1,
       Header(utf8) + PeriodCount(1) + Period(2016, 5, 1, 2016, 5, 4) + Header(latin1) +
           PeriodCount(1) + Period(2016, 5, 2, 2016, 5, 2) + Header("Koln Sud") + PeriodCount(1) +
           Period(2016, 5, 3, 2016, 5, 3)},
      {"CarriageReturnsInsideLines",
       // A CR not followed by LF is an ordinary byte, also as the last byte
       // of the file (column 63 there, never examined).
       Picture("Bay\rWest", "b1.jpg", "2016-08-01") + Picture("Bay\rWest", "b2.jpg", "2016-08-09") +
           Picture("Bay", "b3\r.jpg", "2016-08-02") + Picture("Bay", "b4.jpg", "2016-08-03", "\r"),
       2, 4, 2,
       Header("Bay\rWest") + PeriodCount(2) + Period(2016, 8, 1, 2016, 8, 1) +
           Period(2016, 8, 9, 2016, 8, 9) + Header("Bay") + PeriodCount(1) +
           Period(2016, 8, 2, 2016, 8, 3)},
      {"LinesEndingInCarriageReturnAlone",
       // No LF at all: one line, read up to column 62.
       Picture("Cliff", "c1.jpg", "2016-09-01", "\r") +
           Picture("Cliff path", "c2.jpg", "2016-09-20", "\r") +
           Picture("Dunes", "d1.jpg", "2016-09-21", "\r"),
       1, 1, 1, Header("Cliff") + PeriodCount(1) + Period(2016, 9, 1, 2016, 9, 1)},
      {"TabsInTextFieldsAndSeparators",
       WithByteAt(WithByteAt(Picture("Ridge\ttop", "tab\there.jpg", "2016\t10\t01"), 26, '\t'), 52,
                  '\t') +
           Picture("Ridge\ttop", "x.jpg", "2016-10-05") +
           Picture("Ridge top", "y.jpg", "2016-10-02"),
       2, 3, 2,
       Header("Ridge\ttop") + PeriodCount(1) + Period(2016, 10, 1, 2016, 10, 5) +
           Header("Ridge top") + PeriodCount(1) + Period(2016, 10, 2, 2016, 10, 2)},
      {"ByteOrderMarkShiftsTheFirstLine",
       // Three bytes more in front: the name takes the mark and loses its last
       // three blanks, and columns 53-62 hold "   2016-03" of the date:
       // year 2, month 16, day 3.
       bom + Picture("North gate", "IMG_0001.JPG", "2016-03-05") +
           Picture("North gate", "IMG_0002.JPG", "2016-03-06") +
           Picture("North gate", "IMG_0003.JPG", "2016-03-08"),
       2, 3, 2,
       Header(bom + "North gate") + PeriodCount(1) + Period(2, 16, 3, 2, 16, 3) +
           Header("North gate") + PeriodCount(1) + Period(2016, 3, 6, 2016, 3, 8)},
  };
}

class ReadableCatalogue : public EndToEndTest,
                          public ::testing::WithParamInterface<ReadableCase> {};

TEST_P(ReadableCatalogue, GivesItsDateList) {
  const ReadableCase& run = GetParam();
  WriteCatalogue(run.catalogue);
  ExpectRun(Run("7\n\n"),
            {UpToQuestion(run.runs, run.pictures, run.longest_run) + kSuccess, 0, run.date_list});
}

INSTANTIATE_TEST_SUITE_P(Bytes, ReadableCatalogue, ::testing::ValuesIn(ReadableCatalogues()),
                         CaseName());

// Three pictures of one location; line `bad_line` has `bad_date` from
// column 53 instead of a good date. The last line has no line end.
std::string PondWithBadLine(int bad_line, const std::string& bad_date) {
  const char* pictures[] = {"P1.JPG", "P2.JPG", "P3.JPG"};
  const char* dates[] = {"2016-01-10", "2016-01-12", "2016-01-14"};
  std::string catalogue;
  for (int line = 1; line <= 3; ++line) {
    catalogue += Picture("Pond", pictures[line - 1], line == bad_line ? bad_date : dates[line - 1],
                         line < 3 ? "\n" : "");
  }
  return catalogue;
}

struct FatalFieldCase {
  const char* name;
  int bad_line;
  std::string bad_date;
  bool survey_meets_it;  // a bad year; a bad month or day is met by filing
  bool earlier_date_list;
};

void PrintTo(const FatalFieldCase& test, std::ostream* out) { *out << test.name; }

const std::vector<FatalFieldCase> kFatalFields = {
    {"LetterInTheYear", 3, "20l6-01-14", true, true},
    {"TabInTheYear", 1, "201\t-01-10", true, true},
    {"NulInTheYear", 2, "2"s + '\0' + "16-01-12", true, false},
    {"SignAfterTheYearDigits", 3, "201--01-14", true, false},
    {"LetterInTheMonth", 3, "2016-0x-14", false, false},
    {"LetterInTheMonthWithAnEarlierDateList", 3, "2016-0x-14", false, true},
    {"TabInTheDay", 2, "2016-01-\t2", false, true},
    {"NulInTheMonth", 1, "2016-"s + '\0' + "1-10", false, false},
    {"ByteAbove127InTheDay", 3, "2016-01-1\xB4", false, false},
    // A CR as the last byte of the file is data, here in column 62.
    {"CarriageReturnEndingTheDayOfTheLastLine", 3, "2016-01-4\r", false, true},
};

class FatalField : public EndToEndTest, public ::testing::WithParamInterface<FatalFieldCase> {};

TEST_P(FatalField, EndsTheRunWithADiagnosticNamingTheLine) {
  const FatalFieldCase& run = GetParam();
  WriteCatalogue(PondWithBadLine(run.bad_line, run.bad_date));
  if (run.earlier_date_list) WriteDateList(EarlierDateList());
  const RunOutcome outcome = Run("7\n\n");
  const std::string output = run.survey_meets_it ? kBanner : UpToQuestion(1, 3, 3);
  ExpectRun(outcome,
            {output, 127, run.earlier_date_list ? std::optional(EarlierDateList()) : std::nullopt});
  EXPECT_NE(outcome.diagnostics.find(kCatalogueName), std::string::npos) << outcome.diagnostics;
  const std::regex line_number("(^|[^0-9])" + std::to_string(run.bad_line) + "([^0-9]|$)");
  EXPECT_TRUE(std::regex_search(outcome.diagnostics, line_number))
      << "the diagnostic names line " << run.bad_line << ": " << outcome.diagnostics;
}

INSTANTIATE_TEST_SUITE_P(Bytes, FatalField, ::testing::ValuesIn(kFatalFields), CaseName());

TEST_F(EndToEndTest, LineOfOneHundredMegabytes) {
  std::string catalogue = Picture("Dunes", "d1.jpg", "2016-06-01");
  catalogue += Picture("Dunes", "d2.jpg", "2016-06-03", "");
  catalogue.append(100'000'000, 'x');
  catalogue += '\n';
  catalogue += Picture("Dunes", "d3.jpg", "2016-06-20");
  WriteCatalogue(std::move(catalogue));
  ExpectRun(Run("7\n\n"), {UpToQuestion(1, 3, 3) + kSuccess, 0,
                           Header("Dunes") + PeriodCount(2) + Period(2016, 6, 1, 2016, 6, 3) +
                               Period(2016, 6, 20, 2016, 6, 20)});
}

}  // namespace
}  // namespace quill::e2e
