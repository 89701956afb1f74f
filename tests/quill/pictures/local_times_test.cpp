/*
 * Checks how UTC offsets are read and how LocalTimes treats a time that carries a zone. A text is
 * first read into a DateReading, by ReadIsoDate or a DateFormat, and then goes through Take, which
 * moves it to the given offset or, without one, keeps it as written and counts the times in UTC.
 */
#include "quill/pictures/local_times.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "quill/pictures/picture_date.h"

namespace quill {
namespace {

// No minutes means that the text must be rejected.
struct OffsetCase {
  const char* text;
  std::optional<int> minutes;
};

// GoogleTest finds this overload through the namespace of OffsetCase and uses it to show the
// parameter in its messages.
void PrintTo(const OffsetCase& test, std::ostream* out) { *out << "'" << test.text << "'"; }

class UtcOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(UtcOffsetTest, IsPlusOrMinusHoursAndMinutes) {
  EXPECT_EQ(ReadUtcOffset(GetParam().text), GetParam().minutes);
}

// Offsets run from -12:00 to +14:00, so +14:01 and -12:30 are out of range. Sign, two-digit hours,
// colon and minutes below 60 are all required, and a trailing blank is refused.
INSTANTIATE_TEST_SUITE_P(Offsets, UtcOffsetTest,
                         ::testing::Values(OffsetCase{"+02:00", 120}, OffsetCase{"-05:00", -300},
                                           OffsetCase{"+05:30", 330}, OffsetCase{"+00:00", 0},
                                           OffsetCase{"-00:00", 0}, OffsetCase{"+14:00", 840},
                                           OffsetCase{"-12:00", -720}, OffsetCase{"+14:01", {}},
                                           OffsetCase{"-12:30", {}}, OffsetCase{"+02:60", {}},
                                           OffsetCase{"02:00", {}}, OffsetCase{"+2:00", {}},
                                           OffsetCase{"+02", {}}, OffsetCase{"+0200", {}},
                                           OffsetCase{"Z", {}}, OffsetCase{"+02:00 ", {}},
                                           OffsetCase{"", {}}));

// A time as a source writes it, the --utc-offset given (none: the option
// left out), and what the catalogue gets: "yyyy-mm-dd hh:mm:ss", whether
// it was counted as a time in UTC taken as written, or a verdict.
struct ZoneCase {
  const char* name;
  const char* text;
  const char* utc_offset;  // empty: no --utc-offset
  const char* local;       // empty: no date (verdict)
  bool counted_as_utc = false;
  DateVerdict verdict = DateVerdict::kDated;
};

void PrintTo(const ZoneCase& test, std::ostream* out) { *out << test.name; }

std::string Shown(const PictureDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(),
                date.day(), date.hour(), date.minute(), date.second());
  // The first ten characters are "yyyy-mm-dd"; a date without a time must not be shown as
  // midnight.
  return date.has_time() ? text : std::string(text, 10);
}

class LocalTimesTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(LocalTimesTest, ConvertsTimesWithAZoneOnlyToTheGivenOffset) {
  const ZoneCase& test = GetParam();
  const std::string_view option = test.utc_offset;
  // An option that ReadUtcOffset rejects would also give no offset, so the cases below use valid
  // ones or none.
  LocalTimes local_times(option.empty() ? std::nullopt : ReadUtcOffset(option));
  const DateReading reading = local_times.Take(ReadIsoDate(test.text));
  EXPECT_EQ(reading.verdict, test.verdict);
  // A reading with another verdict has no date to compare.
  if (test.verdict == DateVerdict::kDated) {
    EXPECT_EQ(Shown(reading.date), test.local);
  }
  // Each case has its own LocalTimes and takes one time, so the count is 0 or 1, and there is a
  // message exactly when it is 1.
  EXPECT_EQ(local_times.utc_taken_as_written(), test.counted_as_utc ? 1U : 0U);
  EXPECT_EQ(local_times.DescribeUtcTimes().empty(), !test.counted_as_utc);
}

// IntoALeapDay: 00:30 at +01:00 is 23:30 UTC on 29 February, and five hours less give 18:30.
// HalfHourOffsets: 21:00 at -03:30 is 00:30 UTC the next day, and +05:30 gives 06:00, with the
// fraction of a second dropped. OutOfTheYears would land in the year 10000.
INSTANTIATE_TEST_SUITE_P(
    Times, LocalTimesTest,
    ::testing::Values(
        // Without the option: as written; UTC counted.
        ZoneCase{"UtcAsWritten", "2020-06-19T21:00:00Z", "", "2020-06-19 21:00:00", true},
        ZoneCase{"OffsetAsWritten", "2020-06-20T01:30:00+02:00", "", "2020-06-20 01:30:00"},
        ZoneCase{"ZeroOffsetIsNoUtc", "2020-06-20T01:30:00+00:00", "", "2020-06-20 01:30:00"},
        // With it: every time with a zone, moved to the offset.
        ZoneCase{"UtcToTheNextDay", "2020-06-19T23:30:00Z", "+02:00", "2020-06-20 01:30:00"},
        ZoneCase{"OffsetToTheDayBefore", "2020-06-20T01:30:00+02:00", "+00:00",
                 "2020-06-19 23:30:00"},
        ZoneCase{"SameOffsetUnchanged", "2020-06-20T01:30:00+02:00", "+02:00",
                 "2020-06-20 01:30:00"},
        ZoneCase{"IntoALeapDay", "2020-03-01T00:30:00+01:00", "-05:00", "2020-02-29 18:30:00"},
        ZoneCase{"IntoTheNextYear", "2020-12-31T23:00:00-05:00", "+08:00", "2021-01-01 12:00:00"},
        ZoneCase{"HalfHourOffsets", "2020-06-19T21:00:00.5-0330", "+05:30", "2020-06-20 06:00:00"},
        ZoneCase{"HoursOnly", "2020-06-19T21:07:09+05", "+00:00", "2020-06-19 16:07:09"},
        ZoneCase{"NoZoneUnchanged", "2020-06-19 21:00:00", "+02:00", "2020-06-19 21:00:00"},
        ZoneCase{"NoTimeUnchanged", "2020-06-19", "+02:00", "2020-06-19"},
        ZoneCase{"OutOfTheYears", "9999-12-31T23:00:00Z", "+02:00", "", false,
                 DateVerdict::kYearOutOfRange},
        ZoneCase{"OffsetWithoutMinutes", "2020-06-19T21:00:00+02:", "+02:00", "", false,
                 DateVerdict::kUnreadable},
        ZoneCase{"OffsetTooLarge", "2020-06-19T21:00:00+24:00", "", "", false,
                 DateVerdict::kUnreadable}),
    [](const ::testing::TestParamInfo<ZoneCase>& test) { return std::string(test.param.name); });

// A zone that --date-format reads with %z, or that follows its time.
TEST(LocalTimesFormatTest, TakesTheZoneThatAFormatReads) {
  LocalTimes local_times(ReadUtcOffset("+00:00"));
  DateFormat with_zone("%d/%m/%Y %H:%M %z");
  EXPECT_EQ(Shown(local_times.Take(with_zone.Read("30/05/2020 23:10 +0200")).date),
            "2020-05-30 21:10:00");
  // This format has no %z, yet a zone directly after the time is still read and applied: 01:10 at
  // -01:00 becomes 02:10.
  DateFormat without_zone("%d/%m/%Y %H:%M");
  EXPECT_EQ(Shown(local_times.Take(without_zone.Read("31/05/2020 01:10Z")).date),
            "2020-05-31 01:10:00");
  EXPECT_EQ(Shown(local_times.Take(without_zone.Read("31/05/2020 01:10-01:00")).date),
            "2020-05-31 02:10:00");
  DateFormat iso("%Y-%m-%d %H:%M:%S");
  EXPECT_EQ(Shown(local_times.Take(iso.Read("2020-05-31 01:10:00+02:00")).date),
            "2020-05-30 23:10:00");
  // The time with Z was converted to a given offset, not taken as written, so it is not counted.
  EXPECT_EQ(local_times.utc_taken_as_written(), 0U);
}

}  // namespace
}  // namespace quill
