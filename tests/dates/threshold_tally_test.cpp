#include "dates/threshold_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "base/findday.h"
#include "dates/cut_periods.h"
#include "dates/measure_gaps.h"

namespace quill {
namespace {

constexpr std::int32_t kBaseYear = 2015;

// A location's rows, in date order with their gaps: pictures of a camera
// that works on some days and is out on others, among them dates that share
// a day number (1 February written as 32 January), days 0 of January of the
// base year (day number 0, which measures no gap), and rows of year 0.
std::vector<PictureRow> RandomLocation(std::mt19937& random) {
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<PictureRow> rows(static_cast<std::size_t>(between(0, 60)));
  std::int32_t day = between(-3, 20);
  for (PictureRow& row : rows) {
    day += between(0, 4) == 0 ? between(3, 45) : between(0, 3);
    const int kind = between(0, 30);
    if (kind == 0) continue;  // a row of zeros: year 0
    row.year = kBaseYear;
    row.month = 1;
    row.day = static_cast<std::int8_t>(std::clamp(day, -9, 99));
    if (kind == 1 && row.day > 31) {  // the same day as a date of February
      row.month = 2;
      row.day = static_cast<std::int8_t>(row.day - 31);
    }
    row.day_number = FINDDAY(kBaseYear, row.year, row.month, row.day);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const PictureRow& a, const PictureRow& b) {
    return a.day_number < b.day_number;
  });
  MeasureLocationGaps(rows);
  return rows;
}

// The tally must say what cutting at each threshold says: the periods
// CutPeriods cuts, and the days from each start to its stop.
TEST(TallyThresholds, AgreesWithCutPeriodsAtEveryThreshold) {
  std::mt19937 random(20161018);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::vector<PictureRow> rows = RandomLocation(random);
    ThresholdTally tally;
    TallyThresholds(rows, tally);
    for (std::int32_t days = kFewestGapDays; days <= kMostGapDays; ++days) {
      PeriodList list;
      CutPeriods(rows, days, list);
      std::int64_t covered = 0;
      for (const OperatingPeriod& period : list.periods) {
        covered += FINDDAY(kBaseYear, period.stop_year, period.stop_month, period.stop_day) -
                   FINDDAY(kBaseYear, period.start_year, period.start_month, period.start_day) + 1;
      }
      ASSERT_EQ(tally.periods[static_cast<std::size_t>(days)],
                static_cast<std::int64_t>(list.periods.size()))
          << "trial " << trial << ", " << days << " days";
      ASSERT_EQ(tally.operating_days[static_cast<std::size_t>(days)], covered)
          << "trial " << trial << ", " << days << " days";
    }
  }
}

TEST(TallyThresholds, SumsTheLocationsTalliedIntoIt) {
  // 01-01, 01-03, 01-05, 01-20, 01-22, 01-24: one gap of 15 days.
  std::vector<PictureRow> rows;
  for (const int day : {1, 3, 5, 20, 22, 24}) {
    rows.push_back(
        {kBaseYear, 1, static_cast<std::int8_t>(day), FINDDAY(kBaseYear, kBaseYear, 1, day), 0});
  }
  MeasureLocationGaps(rows);
  ThresholdTally tally;
  TallyThresholds(rows, tally);
  TallyThresholds(rows, tally);
  TallyThresholds(std::vector<PictureRow>(3), tally);  // no year above 0: no period
  EXPECT_EQ(tally.periods[7], 4);                      // two each: 01-01..01-05, 01-20..01-24
  EXPECT_EQ(tally.operating_days[7], 20);              // 5 + 5 days each
  EXPECT_EQ(tally.periods[15], 2);                     // a gap equal to the threshold cuts nothing
  EXPECT_EQ(tally.operating_days[15], 48);
}

}  // namespace
}  // namespace quill
