#include "base/findday.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace quill {
namespace {

struct DayNumberCase {
  std::int32_t base;
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
  std::int32_t expected;
};

// The day number counted the long way: every whole year from the base year
// to the year before the date, then every whole month before the date's
// month, month k taking its length from the row of year y + (k - 1) / 12 (so
// months 1 to 12 from the date's own year, 13 to 24 from the next, and so
// on), then the day as it is.
std::int64_t CountDaysOneByOne(std::int32_t base, std::int32_t year, std::int32_t month,
                               std::int32_t day) {
  constexpr std::int64_t kCommon[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  constexpr std::int64_t kLeap[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::int64_t count = 0;
  for (std::int32_t y = base; y < year; ++y) {
    count += 365;
    if (y % 4 == 0) count += 1;
  }
  for (std::int32_t k = 1; k < month; ++k) {
    const std::int32_t row_year = year + (k - 1) / 12;
    const std::int64_t* row = row_year % 4 == 0 ? kLeap : kCommon;
    count += row[(k - 1) % 12];
  }
  return count + day;
}

TEST(FINDDAY, GivesTheDayNumbersOfTheCalendarTable) {
  const DayNumberCase cases[] = {
      // Base year 2015: its first days, the leap day of 2016, the next year.
      {2015, 2015, 1, 1, 1},
      {2015, 2015, 12, 31, 365},
      {2015, 2016, 1, 1, 366},
      {2015, 2016, 2, 29, 425},
      {2015, 2016, 3, 1, 426},
      {2015, 2017, 1, 1, 732},
      // 1900 is a leap year: no century rule.
      {1899, 1900, 3, 1, 426},
      {1899, 1900, 2, 28, 424},
      {1999, 2000, 3, 1, 426},
      // Month 13 is January of the year after.
      {2015, 2015, 13, 5, 370},
      {2015, 2016, 1, 5, 370},
      // Month 0 or below adds no months.
      {2015, 2015, 0, 10, 10},
      {2015, 2015, -3, 10, 10},
      {2015, 2015, 1, 10, 10},
      // Day 0 is the last day of the month before; day 32 runs on.
      {2015, 2015, 3, 0, 59},
      {2015, 2015, 2, 28, 59},
      {2016, 2016, 1, 32, 32},
      {2016, 2016, 2, 1, 32},
      {2015, 2015, 1, -5, -5},
      // A year before the base year adds no whole years, but its own leap
      // status still picks the month row.
      {2015, 2014, 3, 1, 60},
      {2015, 2012, 3, 1, 61},
      {2015, 1000, 1, 1, 1},
      // Negative years: -4 is a leap year, -3 is not.
      {-5, -3, 3, 1, 791},
      {-5, -4, 3, 1, 426},
      {-1, 0, 3, 1, 426},
      {-4, -4, 3, 1, 61},
      {-3, -3, 3, 1, 60},
  };
  for (const DayNumberCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "base " << c.base << ", date " << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(FINDDAY(c.base, c.year, c.month, c.day), c.expected);
  }
}

TEST(FINDDAY, TheLeapDayOf1900StandsBetweenFebruary28AndMarch1) {
  EXPECT_EQ(FINDDAY(1899, 1900, 3, 1) - FINDDAY(1899, 1900, 2, 28), 2);
  EXPECT_TRUE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(0));
  EXPECT_TRUE(IsLeapYear(-4));
  EXPECT_FALSE(IsLeapYear(-3));
  EXPECT_FALSE(IsLeapYear(-1));
  EXPECT_FALSE(IsLeapYear(2015));
}

TEST(FINDDAY, StaysFarInsideThirtyTwoBitsOverFourDigitYears) {
  const std::int32_t widest = FINDDAY(-999, 9999, 12, 31);
  EXPECT_EQ(widest, CountDaysOneByOne(-999, 9999, 12, 31));
  EXPECT_LT(widest, 4'100'000);
  EXPECT_GT(widest, 4'000'000);
  // The largest fields the catalogue can hold.
  EXPECT_EQ(FINDDAY(-999, 9999, 99, 99), CountDaysOneByOne(-999, 9999, 99, 99));
}

TEST(FINDDAY, MonthsPastTwelveRunOnThroughTheFollowingYears) {
  // Month 25 of 2015 is January of 2017; month 26 of 2015 is February of
  // 2017, so month 27 takes February's length from 2017's row (28 days, not
  // the 29 of 2015 + 1 = 2016).
  EXPECT_EQ(FINDDAY(2015, 2015, 25, 1), FINDDAY(2015, 2017, 1, 1));
  EXPECT_EQ(FINDDAY(2015, 2015, 27, 1) - FINDDAY(2015, 2015, 26, 1), 28);
  EXPECT_EQ(FINDDAY(2015, 2015, 15, 1) - FINDDAY(2015, 2015, 14, 1), 29);
  // From a base year not later than the date, month m + 12 of year y is month
  // m of year y + 1.
  for (std::int32_t month = 1; month <= 87; ++month) {
    SCOPED_TRACE(month);
    EXPECT_EQ(FINDDAY(2015, 2015, month + 12, 7), FINDDAY(2015, 2016, month, 7));
  }
  // The day number keeps growing with the month.
  for (std::int32_t month = 1; month < 99; ++month) {
    SCOPED_TRACE(month);
    EXPECT_LT(FINDDAY(1990, 1996, month, 1), FINDDAY(1990, 1996, month + 1, 1));
  }
}

TEST(FINDDAY, EqualsTheOneByOneCountOnEverySmallInput) {
  // Every combination near year 0, where truncating division and the leap
  // rule for negative years matter most, with base years on both sides.
  for (std::int32_t base = -9; base <= 9; ++base) {
    for (std::int32_t year = -9; year <= 9; ++year) {
      for (std::int32_t month = -2; month <= 40; ++month) {
        for (std::int32_t day = -2; day <= 33; day += 5) {
          ASSERT_EQ(FINDDAY(base, year, month, day), CountDaysOneByOne(base, year, month, day))
              << "base " << base << ", date " << year << "-" << month << "-" << day;
        }
      }
    }
  }
}

TEST(FINDDAY, EqualsTheOneByOneCountOnRandomInputsOverTheLegalRange) {
  std::mt19937 random(20150101);
  std::uniform_int_distribution<std::int32_t> any_year(-999, 9999);
  std::uniform_int_distribution<std::int32_t> any_field(-9, 99);
  std::uniform_int_distribution<std::int32_t> near(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    const std::int32_t year = any_year(random);
    // Half the bases anywhere (often above the date's year), half close to
    // the date's year, where the edges of the whole-year count lie.
    const std::int32_t base = i % 2 == 0 ? any_year(random) : year + near(random);
    const std::int32_t month = any_field(random);
    const std::int32_t day = any_field(random);
    ASSERT_EQ(FINDDAY(base, year, month, day), CountDaysOneByOne(base, year, month, day))
        << "base " << base << ", date " << year << "-" << month << "-" << day;
  }
}

}  // namespace
}  // namespace quill
