/*
 * Checks the rule that doubts a picture's clock when its day lies more than 365 days from the
 * others of its location or after the day of the run, then the day numbers and the messages that
 * go with it. Each case judges all the positions of one ascending list of days and compares the
 * resulting flags together.
 */
#include "quill/pictures/clock_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quill {
namespace {

// The rule, case by case: the day numbers of one location's pictures in
// ascending order, the day of the run, and what each picture's date says.
struct ClockCase {
  // Becomes part of the test's name, so it must be unique and hold letters and digits only.
  const char* name;
  std::vector<std::int32_t> days;
  std::int32_t today;
  // One entry for each of days, at the same index; the flags are bits and can be combined.
  std::vector<unsigned> doubts;
};

class ClockRuleTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockRuleTest, FlagsWhatLiesFarFromTheOthersOrAfterToday) {
  const ClockCase& rule = GetParam();
  std::vector<unsigned> doubts;
  for (std::size_t at = 0; at < rule.days.size(); ++at) {
    doubts.push_back(JudgeClock(rule.days, at, rule.today));
  }
  EXPECT_EQ(doubts, rule.doubts);
}

// Far above the small day numbers below, so that only days built from kToday can fall after it.
constexpr std::int32_t kToday = 800000;
constexpr unsigned kOk = kClockTrusted;
constexpr unsigned kFar = kFarFromOthers;
constexpr unsigned kLate = kAfterToday;

// A gap of 1365 - 1000 = 365 days is still near, and 366 is far. A run day of 0 switches the check
// for later days off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockRuleTest,
    ::testing::Values(
        ClockCase{"OneYearApartIsNear", {1000, 1365}, kToday, {kOk, kOk}},
        ClockCase{"ADayMoreIsFar", {1000, 1366}, kToday, {kFar, kFar}},
        ClockCase{
            "AResetClockAmongASurvey", {1000, 5000, 5001, 5030}, kToday, {kFar, kOk, kOk, kOk}},
        ClockCase{"AFarPictureAtTheEnd", {5000, 5010, 9000}, kToday, {kOk, kOk, kFar}},
        // Each of two pictures far from the survey has the other near it.
        ClockCase{
            "TwoFarPicturesNearEachOther", {1000, 1001, 5000, 5001}, kToday, {kOk, kOk, kOk, kOk}},
        ClockCase{"TheOnlyPictureHasNothingToLieFarFrom", {1000}, kToday, {kOk}},
        ClockCase{"TheOnlyPictureAfterToday", {kToday + 1}, kToday, {kLate}},
        ClockCase{"TodayIsNoDoubt", {kToday - 3, kToday}, kToday, {kOk, kOk}},
        ClockCase{"TomorrowIs", {kToday - 3, kToday + 1}, kToday, {kOk, kLate}},
        ClockCase{"FarAndAfterToday", {kToday - 10, kToday + 400}, kToday, {kFar, kFar | kLate}},
        ClockCase{"NoDayOfTheRun", {kToday + 1, kToday + 2}, 0, {kOk, kOk}},
        ClockCase{"PicturesOfOneDay", {1000, 1000, 1000}, kToday, {kOk, kOk, kOk}}),
    [](const ::testing::TestParamInfo<ClockCase>& test) { return std::string(test.param.name); });

// 2020 is a leap year: 29 February lies between the first two dates, and the year has 366 days.
// The hour 23 adds nothing to the day number.
TEST(ClockCheckTest, CountsDaysAsTheGapsDo) {
  EXPECT_EQ(
      DayNumberOf(PictureDate::OfDay(2020, 3, 1)) - DayNumberOf(PictureDate::OfDay(2020, 2, 28)),
      2);
  EXPECT_EQ(DayNumberOf(PictureDate::OfMoment(2021, 1, 1, 23, 0, 0)) -
                DayNumberOf(PictureDate::OfDay(2020, 1, 1)),
            366);
}

TEST(ClockCheckTest, SaysWhyTheClockIsInDoubt) {
  const PictureDate today = PictureDate::OfDay(2026, 12, 19);
  EXPECT_EQ(DescribeClockDoubt(kFarFromOthers, today),
            "more than 365 days from every other picture of its location");
  EXPECT_EQ(DescribeClockDoubt(kAfterToday, today), "after the day of this run (2026-12-19)");
  EXPECT_EQ(DescribeClockDoubt(kFarFromOthers | kAfterToday, today),
            "more than 365 days from every other picture of its location, and after the day "
            "of this run (2026-12-19)");
}

}  // namespace
}  // namespace quill
