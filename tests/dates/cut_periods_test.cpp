/*
 * Checks how CutPeriods divides one location's rows, in date order, into operating periods
 * wherever the gap before a row exceeds a threshold. Rows are built first, MeasureLocationGaps
 * then fills in their gaps, and CutPeriods reads those gaps and refills the caller's PeriodList.
 * Worked examples pin down the edges, and a randomized test checks the general rules: periods
 * follow each other without holes from the first row with a positive year to the last row, and
 * none contains a gap above the threshold.
 */
#include "dates/cut_periods.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/findday.h"
#include "dates/measure_gaps.h"

namespace quill {
namespace {

struct MonthDay {
  std::int32_t month;
  std::int32_t day;
};

// A location's rows in date order with their gaps, dates in 2015 as
// month-day; {0, 0} stands for a row filed as all zeros.
std::vector<PictureRow> RowsOf2015(const std::vector<MonthDay>& dates) {
  std::vector<PictureRow> rows;
  for (const MonthDay& date : dates) {
    PictureRow row;
    // A zero date leaves the row as it was constructed, with no day number worked out for it.
    if (date.month != 0) {
      row.year = 2015;
      row.month = static_cast<std::int8_t>(date.month);
      row.day = static_cast<std::int8_t>(date.day);
      row.day_number = FINDDAY(2015, 2015, date.month, date.day);
    }
    rows.push_back(row);
  }
  // Runs after the loop because a gap depends on neighbouring rows, so all day numbers must be in
  // place first.
  MeasureLocationGaps(rows);
  return rows;
}

// Periods as "MM-DD..MM-DD", their years checked to be 2015.
std::vector<std::string> DescribePeriods(const PeriodList& list) {
  std::vector<std::string> text;
  for (const OperatingPeriod& period : list.periods) {
    // The text below leaves the years out, so they are checked here. EXPECT is used because ASSERT
    // cannot return from a function that yields a value.
    EXPECT_EQ(period.start_year, 2015);
    EXPECT_EQ(period.stop_year, 2015);
    char line[32];
    std::snprintf(line, sizeof line, "%02d-%02d..%02d-%02d", period.start_month, period.start_day,
                  period.stop_month, period.stop_day);
    text.emplace_back(line);
  }
  return text;
}

TEST(CutPeriods, CutsTheExampleLocationsWhereverAGapExceedsTheThreshold) {
  struct Example {
    const char* what;
    std::vector<MonthDay> dates;
    std::vector<std::string> periods;
  };
  // The threshold is 7, and a cut needs a gap strictly above it. In F, January 1 to 8 is 7 days
  // and stays together, while January 1 to 9 is 8 days and is cut. In G the gaps are 8, 9, 9 and
  // 1, so the first three rows stand alone and the last two share a period. A period of one
  // picture starts and stops on the same day.
  const Example examples[] = {
      {"A, one split",
       {{1, 1}, {1, 3}, {1, 5}, {1, 20}, {1, 22}, {1, 24}},
       {"01-01..01-05", "01-20..01-24"}},
      {"B, two large gaps in a row",
       {{1, 1}, {1, 2}, {1, 20}, {2, 9}, {2, 10}, {2, 11}},
       {"01-01..01-02", "01-20..01-20", "02-09..02-11"}},
      {"C, a large gap before the last picture",
       {{1, 1}, {1, 2}, {1, 3}, {1, 30}},
       {"01-01..01-03", "01-30..01-30"}},
      {"D, the first gap is large", {{1, 1}, {1, 20}, {1, 21}}, {"01-01..01-01", "01-20..01-21"}},
      {"E, one picture", {{1, 5}}, {"01-05..01-05"}},
      {"E, two pictures 85 days apart", {{1, 5}, {3, 31}}, {"01-05..01-05", "03-31..03-31"}},
      {"F, a gap equal to the threshold", {{1, 1}, {1, 8}, {1, 9}, {1, 10}}, {"01-01..01-10"}},
      {"F, a gap one above the threshold",
       {{1, 1}, {1, 9}, {1, 9}, {1, 10}},
       {"01-01..01-01", "01-09..01-10"}},
      {"G, a chain of large gaps",
       {{1, 1}, {1, 9}, {1, 18}, {1, 27}, {1, 28}},
       {"01-01..01-01", "01-09..01-09", "01-18..01-18", "01-27..01-28"}},
      {"H, a first row whose year is 0",
       {{0, 0}, {1, 1}, {1, 2}, {1, 20}, {1, 21}},
       {"01-01..01-02", "01-20..01-21"}},
      {"two pictures on one day", {{4, 4}, {4, 4}}, {"04-04..04-04"}},
  };
  PeriodList list;  // one list serves every location in turn
  for (const Example& example : examples) {
    SCOPED_TRACE(example.what);
    // The list still holds the previous example's periods, so the call must replace them, not add
    // to them.
    CutPeriods(RowsOf2015(example.dates), 7, list);
    EXPECT_EQ(DescribePeriods(list), example.periods);
  }
}

TEST(CutPeriods, GivesNoPeriodToALocationWithoutAPositiveYear) {
  PeriodList list;
  // Leaves one period in the list, so that finding it empty later proves that it was cleared.
  CutPeriods(RowsOf2015({{1, 1}, {1, 2}}), 7, list);
  ASSERT_EQ(list.periods.size(), 1U);
  PictureRow zero;
  PictureRow negative;
  // This row has a month, a day and a day number; the year alone keeps it from starting a period.
  negative.year = -5;
  negative.month = 3;
  negative.day = 1;
  negative.day_number = 1;
  const std::vector<PictureRow> rows = {zero, negative, zero};
  CutPeriods(rows, 7, list);
  EXPECT_TRUE(list.periods.empty());
}

TEST(CutPeriods, KeepsEveryPeriodPastAHundred) {
  // A picture every ten days for five years, threshold 7: every picture is a
  // period of its own.
  std::vector<PictureRow> rows;
  // 36 rows make a year, three a month, on days 1, 11 and 21; the last, i = 182, is 21 January
  // 2020. The day numbers simply go up by 10, whatever the length of the month, so all gaps are 10
  // and exceed 7.
  for (std::int32_t i = 0; i < 183; ++i) {
    PictureRow row;
    row.year = static_cast<std::int16_t>(2015 + i / 36);
    row.month = static_cast<std::int8_t>(1 + (i % 36) / 3);
    row.day = static_cast<std::int8_t>(1 + (i % 3) * 10);
    row.day_number = 1 + 10 * i;
    rows.push_back(row);
  }
  MeasureLocationGaps(rows);
  PeriodList list;
  CutPeriods(rows, 7, list);
  // Must hold before the loop, which indexes the periods by row.
  ASSERT_EQ(list.periods.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const OperatingPeriod& period = list.periods[i];
    EXPECT_EQ(period.start_year, rows[i].year);
    EXPECT_EQ(period.start_month, rows[i].month);
    EXPECT_EQ(period.start_day, rows[i].day);
    EXPECT_EQ(period.stop_year, rows[i].year);
    EXPECT_EQ(period.stop_month, rows[i].month);
    EXPECT_EQ(period.stop_day, rows[i].day);
  }
}

TEST(CutPeriods, PeriodsTileTheRowsAndNeverSpanAGapAboveTheThreshold) {
  // Each row's month and day encode its position, so that every period's
  // start and stop dates name the rows it runs between.
  std::mt19937 random(31);
  std::uniform_int_distribution<std::size_t> size(1, 60);
  std::uniform_int_distribution<std::int32_t> threshold_of(2, 30);
  std::uniform_int_distribution<std::int32_t> step(0, 40);
  std::uniform_int_distribution<int> kind(0, 9);
  PeriodList list;
  for (int i = 0; i < 3000; ++i) {
    const std::int32_t threshold = threshold_of(random);
    const std::size_t n = size(random);
    std::vector<PictureRow> rows(n);
    // Starting below zero puts negative day numbers among the rows as well.
    std::int32_t day_number = -20;
    for (std::size_t p = 0; p < n; ++p) {
      const int what = kind(random);
      // Years of 0 or below (rows filed as zeros, negative years) here and
      // there, most often at the front.
      rows[p].year = static_cast<std::int16_t>(what == 0 ? 0 : what == 1 ? -3 : 2015);
      // Of the ten values of kind, four turn one of the first three rows into a row of year 0, so
      // many cases begin with rows to skip.
      if (p < 3 && what < 4) rows[p].year = 0;
      // With at most 60 rows, row 57 becomes month 1, day 7, and is found again as 1 * 50 + 7.
      // These are not real dates, which works because the periods carry the rows' month and day
      // unchanged.
      rows[p].month = static_cast<std::int8_t>(p / 50);
      rows[p].day = static_cast<std::int8_t>(p % 50);
      // Steps of 0 to 40 keep the rows in order, allow several on one day, and fall on both sides
      // of thresholds from 2 to 30.
      day_number += step(random);
      rows[p].day_number = day_number;
    }
    MeasureLocationGaps(rows);
    CutPeriods(rows, threshold, list);
    SCOPED_TRACE(::testing::Message() << "case " << i << ", threshold " << threshold);

    std::size_t first = 0;
    while (first < n && rows[first].year <= 0) ++first;
    // Without a positive year there is nothing to tile, and the list must be empty even though the
    // previous case may have filled it.
    if (first == n) {
      EXPECT_TRUE(list.periods.empty());
      continue;
    }
    ASSERT_FALSE(list.periods.empty());
    std::size_t next = first;  // the row the next period must start at
    for (const OperatingPeriod& period : list.periods) {
      const auto start = static_cast<std::size_t>(period.start_month * 50 + period.start_day);
      const auto stop = static_cast<std::size_t>(period.stop_month * 50 + period.stop_day);
      // Catches both faults at once: a smaller start would overlap the period before, a larger one
      // would leave out rows.
      ASSERT_EQ(start, next) << "periods overlap or leave rows out";
      ASSERT_LE(start, stop);
      // Keeps the row lookups below within bounds.
      ASSERT_LT(stop, n);
      // Past the first positive year, rows of year 0 or -3 belong to periods like any others, so
      // these years may be 0 or negative too.
      EXPECT_EQ(period.start_year, rows[start].year);
      EXPECT_EQ(period.stop_year, rows[stop].year);
      // Begins after the start row, whose own gap lies before the period and not inside it.
      for (std::size_t p = start + 1; p <= stop; ++p) {
        EXPECT_LE(rows[p].gap, threshold) << "period spans the gap before row " << p;
      }
      // The first period starts at the first row with a positive year, whatever its gap; each
      // later start must be justified by a gap above the threshold.
      if (start != first) {
        EXPECT_GT(rows[start].gap, threshold) << "cut at row " << start << " without a gap";
      }
      next = stop + 1;
    }
    EXPECT_EQ(next, n) << "the last period does not end at the last row";
  }
}

}  // namespace
}  // namespace quill
