#include "quill/packages/package_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quill {
namespace {

struct TimeCase {
  const char* name;
  const char* text;
  std::optional<UtcOffset> offset;  // --utc-offset
  DateVerdict verdict;
  std::int64_t instant;
  int year;
  int month;
  int day;
  bool in_utc;
};

class PackageTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PackageTimeTest, ReadsTheInstantAndTheDate) {
  const TimeCase& test = GetParam();
  const PackageTime time = ReadPackageTime(test.text, test.offset);
  ASSERT_EQ(time.verdict, test.verdict);
  if (test.verdict != DateVerdict::kDated) return;
  EXPECT_EQ(time.instant, test.instant);
  EXPECT_EQ(time.year, test.year);
  EXPECT_EQ(time.month, test.month);
  EXPECT_EQ(time.day, test.day);
  EXPECT_EQ(time.in_utc, test.in_utc);
}

// 2020-05-30T02:57:37Z is 1590807457.
constexpr std::int64_t kMorning = 1590807457;

INSTANTIATE_TEST_SUITE_P(
    Timestamps, PackageTimeTest,
    ::testing::Values(
        // The same instant in an offset and in Z, as the Camtrap DP 1.0
        // example writes its media and its observations.
        TimeCase{"Offset", "2020-05-30T04:57:37+02:00", std::nullopt, DateVerdict::kDated, kMorning,
                 2020, 5, 30, false},
        TimeCase{"Utc", "2020-05-30T02:57:37Z", std::nullopt, DateVerdict::kDated, kMorning, 2020,
                 5, 30, true},
        TimeCase{"Fraction", "2020-05-30T02:57:37.250Z", std::nullopt, DateVerdict::kDated,
                 kMorning, 2020, 5, 30, true},
        TimeCase{"OffsetWithoutColon", "2020-05-30T04:57:37+0200", std::nullopt,
                 DateVerdict::kDated, kMorning, 2020, 5, 30, false},
        // The date in its own offset, never the UTC date.
        TimeCase{"OwnDate", "2020-05-30T01:30:00+02:00", std::nullopt, DateVerdict::kDated,
                 1590795000, 2020, 5, 30, false},
        TimeCase{"WestOfUtc", "2020-05-29T21:30:00-05:00", std::nullopt, DateVerdict::kDated,
                 1590805800, 2020, 5, 29, false},
        // --utc-offset takes the date at that offset.
        TimeCase{"UtcAtAnOffset", "2020-06-19T23:00:00Z", 120, DateVerdict::kDated, 1592607600,
                 2020, 6, 20, true},
        TimeCase{"OffsetAtAnother", "2020-06-20T01:00:00+02:00", -300, DateVerdict::kDated,
                 1592607600, 2020, 6, 19, false},
        // No zone: the date as written; the instant at the offset asked for.
        TimeCase{"NoZone", "2020-05-30 04:57:37", std::nullopt, DateVerdict::kDated,
                 kMorning + 7200, 2020, 5, 30, false},
        TimeCase{"NoZoneAtAnOffset", "2020-05-30T04:57:37", 120, DateVerdict::kDated, kMorning,
                 2020, 5, 30, false},
        TimeCase{"DateAlone", "2020-05-30", std::nullopt, DateVerdict::kDated, 1590796800, 2020, 5,
                 30, false},
        TimeCase{"Missing", "", std::nullopt, DateVerdict::kMissing, 0, 0, 0, 0, false},
        TimeCase{"Unreadable", "30/05/2020 04:57", std::nullopt, DateVerdict::kUnreadable, 0, 0, 0,
                 0, false},
        TimeCase{"NoRealDay", "2021-02-29T10:00:00Z", std::nullopt, DateVerdict::kImpossible, 0, 0,
                 0, 0, false},
        TimeCase{"NoRealOffset", "2020-05-30T04:57:37+25:00", std::nullopt,
                 DateVerdict::kImpossible, 0, 0, 0, 0, false},
        TimeCase{"PastTheLastYear", "9999-12-31T23:00:00Z", 120, DateVerdict::kYearOutOfRange, 0, 0,
                 0, 0, false}),
    [](const ::testing::TestParamInfo<TimeCase>& test) { return std::string(test.param.name); });

TEST(UtcOffsetTest, ReadsAnOffsetOfAtMostADay) {
  EXPECT_EQ(ReadUtcOffset("+02:00"), 120);
  EXPECT_EQ(ReadUtcOffset("-05:00"), -300);
  EXPECT_EQ(ReadUtcOffset("+0530"), 330);
  EXPECT_EQ(ReadUtcOffset("+03"), 180);
  EXPECT_EQ(ReadUtcOffset("-00:00"), 0);
  for (const char* text : {"", "02:00", "+2:00", "+24:00", "+02:60", "+02:00x", "UTC"}) {
    EXPECT_EQ(ReadUtcOffset(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace quill
