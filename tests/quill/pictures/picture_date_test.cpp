/*
 * Checks how written dates are turned into a DateReading, which is either a date with or without a
 * time or a verdict saying why there is none. Tables of texts go through ExpectReadings, which
 * calls the reader under test and flattens its result with ReadingText, so dates and refusals are
 * compared as plain strings. The ISO, Exif, day-month and free-format readers have a table each,
 * and a further test holds the hand-written reading of two formats against the library's. The last
 * tests cover formats that are refused and the sort keys of PictureDate.
 */
#include "quill/pictures/picture_date.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "quill/system/usage_error.h"

namespace quill {
namespace {

using V = DateVerdict;

// A reading as text: "2020-05-30 23:10:00", "2020-05-30" without a time,
// or the verdict's name.
std::string ReadingText(const DateReading& reading) {
  // Only kDated leaves the switch, so the date is read just when the verdict vouches for it; a
  // refused reading returns here by name and its date is never looked at.
  switch (reading.verdict) {
    case V::kMissing:
      return "missing";
    case V::kUnreadable:
      return "unreadable";
    case V::kImpossible:
      return "impossible";
    case V::kYearOutOfRange:
      return "year out of range";
    case V::kUnsetClock:
      return "unset clock";
    case V::kDated:
      break;
  }
  const PictureDate& date = reading.date;
  // The longest text of a four-digit year, "9999-12-31 23:59:59", takes 19 characters and the
  // closing null, so 32 bytes leave room, and snprintf would cut a longer one instead of
  // overrunning.
  char text[32];
  if (date.has_time()) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(),
                  date.day(), date.hour(), date.minute(), date.second());
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  }
  return text;
}

struct DateCase {
  std::string text;
  std::string read;
};

// Takes a std::function so that readers with other signatures, or with an object behind them, can
// be wrapped in a lambda.
void ExpectReadings(const std::function<DateReading(const std::string&)>& read,
                    const std::vector<DateCase>& cases) {
  for (const DateCase& test : cases) {
    // EXPECT lets the remaining cases run after a failure, and the quotes around the text make
    // leading and trailing blanks visible in the message.
    EXPECT_EQ(ReadingText(read(test.text)), test.read) << "'" << test.text << "'";
  }
}

TEST(PictureDateTest, ReadsIsoDatesAsWrittenWithoutConvertingTheirZone) {
  // An offset must be well formed but shifts nothing: 23:10 at -05:00 stays 23:10 on 30 May,
  // though it is already 31 May in UTC. Fractions are dropped and missing seconds become 00. A
  // well-formed text with a wrong number is "impossible", as 1900-02-29 is because 1900 was no
  // leap year, while a wrong shape is "unreadable". Year 0 is out of range, except that all zeros
  // mean an unset clock.
  ExpectReadings([](const std::string& text) { return ReadIsoDate(text); },
                 {{"2020-05-30T23:10:00-05:00", "2020-05-30 23:10:00"},
                  {"2020-05-30T23:10:00Z", "2020-05-30 23:10:00"},
                  {"2020-05-30T23:10:00.250+0530", "2020-05-30 23:10:00"},
                  {"2009-04-21 00:40:00", "2009-04-21 00:40:00"},
                  {" 2009-04-21  00:40 ", "2009-04-21 00:40:00"},
                  {"2009-04-21", "2009-04-21"},
                  {"2020-02-29", "2020-02-29"},
                  {"", "missing"},
                  {"NA", "missing"},
                  {"2019-02-30", "impossible"},
                  {"1900-02-29", "impossible"},
                  {"2019-13-01", "impossible"},
                  {"2019-05-03 24:00:00", "impossible"},
                  {"2019-05-03 10:60", "impossible"},
                  {"0000-05-03", "year out of range"},
                  {"0001-01-01", "0001-01-01"},
                  {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
                  {"10000-01-01", "unreadable"},
                  {"0000-00-00", "unset clock"},
                  {"2019-5-3", "unreadable"},
                  {"2019-05-03x", "unreadable"},
                  {"2019-05-03 10", "unreadable"},
                  {"2019-05-03T10:00:00+", "unreadable"},
                  {"03/05/2019", "unreadable"}});
}

TEST(PictureDateTest, ReadsExifDatesAndKnowsTheUnsetClock) {
  // Colons are required between the parts of the date, so the ISO spelling is unreadable here. A
  // field of blanks and colons is unreadable too, not missing; only the empty text counts as
  // missing in this table.
  ExpectReadings([](const std::string& text) { return ReadExifDate(text); },
                 {{"2019:05:03 10:00:00", "2019-05-03 10:00:00"},
                  {"2019:05:03 10:00:00.123+02:00", "2019-05-03 10:00:00"},
                  {"0000:00:00 00:00:00", "unset clock"},
                  {"9999:12:31 23:59:59", "9999-12-31 23:59:59"},
                  {"0001:01:01 00:00:00", "0001-01-01 00:00:00"},
                  {"0000:01:01 00:00:00", "year out of range"},
                  {"2019:02:29 10:00:00", "impossible"},
                  {"    :  :     :  :  ", "unreadable"},
                  {"2019-05-03 10:00:00", "unreadable"},
                  {"", "missing"}});
}

TEST(PictureDateTest, ReadsTheDayMonthFormWithItsTimeColumn) {
  // Splits a case at its first bar into the date and the time column. Each case needs a bar:
  // without one, find returns npos, bar + 1 wraps to 0, and the whole text would be passed as both
  // arguments.
  const auto read = [](const std::string& text) {
    const std::size_t bar = text.find('|');
    return ReadDayMonthDate(text.substr(0, bar), text.substr(bar + 1));
  };
  // The month's name may be in lower case, the day may have one digit, and an ISO date is accepted
  // as well. An empty time column leaves a day without a time, but a malformed one such as "10.11"
  // spoils the whole reading instead of being dropped. An empty date is missing even when a time
  // stands beside it.
  ExpectReadings(read, {{"05-Jan-2016|10:11:12", "2016-01-05 10:11:12"},
                        {"5-dec-2016| 23:59:59", "2016-12-05 23:59:59"},
                        {" 05-Jan-2016|", "2016-01-05"},
                        {"2016-01-05|10:11:12", "2016-01-05 10:11:12"},
                        {"30-Feb-2016|10:11:12", "impossible"},
                        {"31-Dec-9999|23:59:59", "9999-12-31 23:59:59"},
                        {"01-Jan-0000|", "year out of range"},
                        {"05-Jam-2016|10:11:12", "unreadable"},
                        {"05-Jan-16|10:11:12", "unreadable"},
                        {"05-Jan-2016|10.11", "unreadable"},
                        {"|10:11:12", "missing"}});
}

TEST(PictureDateTest, ReadsAFormatWithTheLibraryAndATimeThatMayFollow) {
  // One DateFormat serves all the cases, so a reading must not depend on the text read before it.
  // The format names no time, yet "30.05.2020T10:11" yields one, while any other tail, such as
  // "noon", makes the text unreadable. Days and months of one digit pass here, unlike in the ISO
  // reader.
  DateFormat format("%d.%m.%Y");
  ExpectReadings([&](const std::string& text) { return format.Read(text); },
                 {{"30.05.2020", "2020-05-30"},
                  {"3.5.2020", "2020-05-03"},
                  {"30.05.2020 10:11:12", "2020-05-30 10:11:12"},
                  {"30.05.2020T10:11", "2020-05-30 10:11:00"},
                  {"31.02.2020", "impossible"},
                  {"30.05.0000", "year out of range"},
                  {"31.12.9999", "9999-12-31"},
                  {"01.01.0001", "0001-01-01"},
                  {"30.05.2020 noon", "unreadable"},
                  {"2020-05-30", "unreadable"},
                  {"NA", "missing"}});
  DateFormat with_time("%m/%d/%Y %I:%M %p");
  EXPECT_EQ(ReadingText(with_time.Read("05/30/2020 10:11 PM")), "2020-05-30 22:11:00");
}

// The fixed forms are read by hand in place of the library; both must
// give the same reading of every text.
TEST(PictureDateTest, ReadsTheFixedFormatsByHandAsTheLibraryDoes) {
  // The texts sit on either side of what the forms allow: short and long fields, a sign, doubled
  // blanks, and days, months and times just out of range.
  const std::vector<std::string> texts = {"2019-05-03",
                                          "2019-05-03 10:11:12",
                                          "2019-05-03T10:11:12Z",
                                          "2019-05-03 10:11",
                                          "2019-02-29",
                                          "2020-02-29 23:59:59",
                                          "0000-01-01",
                                          "0001-01-01",
                                          "9999-12-31 23:59:59",
                                          "0000-00-00",
                                          "2019-13-01",
                                          "2019-00-10",
                                          "2019-05-32",
                                          "2019-05-3",
                                          "2019-5-03 10:11:12",
                                          "2019-05-03 24:00:00",
                                          "2019-05-03 10:61:00",
                                          "2019-05-03  10:11:12",
                                          "2019-05-03 10:11:12.5",
                                          "2019-05-03 10:11:12+02:00",
                                          "2019-05-03x",
                                          "+2019-05-03",
                                          "20190-05-03",
                                          "2019-05-03 1:02:03",
                                          " 2019-05-03 ",
                                          "NA"};
  // Both formats meet all the texts, so the longer one is also given days without a time. The
  // expected value is whatever the library reads, verdict included; a change in either path that
  // the other does not follow fails here.
  for (const char* format : {"%Y-%m-%d", "%Y-%m-%d %H:%M:%S"}) {
    DateFormat by_hand(format);
    DateFormat library = DateFormat::LibraryOnly(format);
    for (const std::string& text : texts) {
      EXPECT_EQ(ReadingText(by_hand.Read(text)), ReadingText(library.Read(text)))
          << "'" << text << "' in " << format;
    }
  }
}

TEST(PictureDateTest, RefusesAFormatWithoutADay) {
  // The constructor itself throws, before any text is read. A day can come from %j, the day of the
  // year, or from %F, which stands for the whole date; a year and month alone do not fix one.
  EXPECT_THROW(DateFormat("%H:%M"), UsageError);
  EXPECT_THROW(DateFormat("%Y-%m"), UsageError);
  EXPECT_NO_THROW(DateFormat("%Y-%j"));
  EXPECT_NO_THROW(DateFormat("%F"));
}

TEST(PictureDateTest, OrdersADayWithoutATimeBeforeItsMoments) {
  // A day without a time is distinct from its own midnight: the key of 2020-01-01 lies after
  // 2019-12-31 23:59:59 and before 2020-01-01 00:00:00. The later entries raise the second,
  // minute, hour, day and month in turn, so a field given the wrong weight in the key breaks the
  // order.
  const std::vector<PictureDate> ordered = {PictureDate::OfDay(2019, 12, 31),
                                            PictureDate::OfMoment(2019, 12, 31, 23, 59, 59),
                                            PictureDate::OfDay(2020, 1, 1),
                                            PictureDate::OfMoment(2020, 1, 1, 0, 0, 0),
                                            PictureDate::OfMoment(2020, 1, 1, 0, 0, 1),
                                            PictureDate::OfMoment(2020, 1, 1, 0, 1, 0),
                                            PictureDate::OfMoment(2020, 1, 1, 1, 0, 0),
                                            PictureDate::OfDay(2020, 1, 2),
                                            PictureDate::OfDay(2020, 2, 1),
                                            PictureDate::OfDay(9999, 12, 31)};
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    // Strict order between neighbours is enough, since it carries over to entries further apart.
    EXPECT_LT(ordered[i - 1].key(), ordered[i].key()) << i;
  }
  // The key must also give back what went into it; the large value in each field shows whether one
  // is cut short or spills into the next.
  const PictureDate moment = PictureDate::OfMoment(9999, 12, 31, 23, 59, 58);
  EXPECT_EQ(ReadingText({V::kDated, PictureDate::FromKey(moment.key())}), "9999-12-31 23:59:58");
}

}  // namespace
}  // namespace quill
