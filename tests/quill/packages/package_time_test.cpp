/*
 * Checks that a timestamp's text is turned into an instant, a calendar date and a verdict. Each
 * row of one table goes through ReadPackageTime with a LocalTimes built from that row's offset,
 * and the verdict decides whether the numbers are compared as well. A separate test reads several
 * texts through one shared LocalTimes, since its count builds up from call to call.
 */
#include "quill/packages/package_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quill {
namespace {

// The offset is in minutes east of UTC: 120 is +02:00 and -300 is -05:00. The instant, in seconds
// since 1970, and the date count only for kDated; rows with another verdict fill them with zeros.
struct TimeCase {
  const char* name;
  const char* text;
  std::optional<int> offset;  // --utc-offset
  DateVerdict verdict;
  std::int64_t instant;
  int year;
  int month;
  int day;
};

class PackageTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PackageTimeTest, ReadsTheInstantAndTheDate) {
  const TimeCase& test = GetParam();
  LocalTimes times(test.offset);
  const PackageTime time = ReadPackageTime(test.text, times);
  // Stops here on a wrong verdict, so that the numbers of a failed reading are not compared.
  ASSERT_EQ(time.verdict, test.verdict);
  if (test.verdict != DateVerdict::kDated) return;
  EXPECT_EQ(time.instant, test.instant);
  EXPECT_EQ(time.year, test.year);
  EXPECT_EQ(time.month, test.month);
  EXPECT_EQ(time.day, test.day);
}

// 2020-05-30T02:57:37Z is 1590807457.
constexpr std::int64_t kMorning = 1590807457;

// WestOfUtc is 02:30 on 30 May in UTC but keeps the 29th, the day at its own offset.
// PastTheLastYear shows that the verdict follows the shifted date: 23:00 on the last day of 9999
// plus 120 minutes falls in the year 10000.
INSTANTIATE_TEST_SUITE_P(
    Timestamps, PackageTimeTest,
    ::testing::Values(
        // The same instant in an offset and in Z, as the Camtrap DP 1.0
        // example writes its media and its observations.
        TimeCase{"Offset", "2020-05-30T04:57:37+02:00", std::nullopt, DateVerdict::kDated, kMorning,
                 2020, 5, 30},
        TimeCase{"Utc", "2020-05-30T02:57:37Z", std::nullopt, DateVerdict::kDated, kMorning, 2020,
                 5, 30},
        TimeCase{"Fraction", "2020-05-30T02:57:37.250Z", std::nullopt, DateVerdict::kDated,
                 kMorning, 2020, 5, 30},
        TimeCase{"OffsetWithoutColon", "2020-05-30T04:57:37+0200", std::nullopt,
                 DateVerdict::kDated, kMorning, 2020, 5, 30},
        // The date in its own offset, never the UTC date.
        TimeCase{"OwnDate", "2020-05-30T01:30:00+02:00", std::nullopt, DateVerdict::kDated,
                 1590795000, 2020, 5, 30},
        TimeCase{"WestOfUtc", "2020-05-29T21:30:00-05:00", std::nullopt, DateVerdict::kDated,
                 1590805800, 2020, 5, 29},
        // --utc-offset takes the date at that offset.
        TimeCase{"UtcAtAnOffset", "2020-06-19T23:00:00Z", 120, DateVerdict::kDated, 1592607600,
                 2020, 6, 20},
        TimeCase{"OffsetAtAnother", "2020-06-20T01:00:00+02:00", -300, DateVerdict::kDated,
                 1592607600, 2020, 6, 19},
        // No zone: the date as written; the instant at the offset asked for.
        TimeCase{"NoZone", "2020-05-30 04:57:37", std::nullopt, DateVerdict::kDated,
                 kMorning + 7200, 2020, 5, 30},
        TimeCase{"NoZoneAtAnOffset", "2020-05-30T04:57:37", 120, DateVerdict::kDated, kMorning,
                 2020, 5, 30},
        TimeCase{"DateAlone", "2020-05-30", std::nullopt, DateVerdict::kDated, 1590796800, 2020, 5,
                 30},
        TimeCase{"Missing", "", std::nullopt, DateVerdict::kMissing, 0, 0, 0, 0},
        TimeCase{"Unreadable", "30/05/2020 04:57", std::nullopt, DateVerdict::kUnreadable, 0, 0, 0,
                 0},
        TimeCase{"NoRealDay", "2021-02-29T10:00:00Z", std::nullopt, DateVerdict::kImpossible, 0, 0,
                 0, 0},
        TimeCase{"PastTheLastYear", "9999-12-31T23:00:00Z", 120, DateVerdict::kYearOutOfRange, 0, 0,
                 0, 0}),
    [](const ::testing::TestParamInfo<TimeCase>& test) { return std::string(test.param.name); });

TEST(PackageTimeCountTest, CountsTheTimesInUtcTakenAsWritten) {
  LocalTimes times(std::nullopt);
  for (const char* text :
       {"2020-05-30T02:57:37Z", "2020-05-30T04:57:37+02:00", "2020-05-30T02:58:00Z"}) {
    ReadPackageTime(text, times);
  }
  // Two of the texts end in Z; the one with +02:00 states its own offset and is not counted.
  EXPECT_EQ(times.utc_taken_as_written(), 2U);
}

}  // namespace
}  // namespace quill
