/*
 * Checks that a row's gap is its day number minus that of the row before within one location, and
 * 0 where there is no row before or either day number is not above 0. Rows are built from bare day
 * numbers with a marker in the gap, measured alone or through a table, and their gaps read back
 * for comparison.
 */
#include "dates/measure_gaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dates/order_pictures.h"

namespace quill {
namespace {

// All rows share one date, so the expected gaps can come only from day_number. The marker -77
// equals no expected measured gap, so a row that measuring skips shows up.
std::vector<PictureRow> RowsWithDayNumbers(const std::vector<std::int32_t>& day_numbers) {
  std::vector<PictureRow> rows;
  for (std::int32_t day_number : day_numbers) {
    PictureRow row;
    row.year = 2015;
    row.month = 1;
    row.day = 1;
    row.day_number = day_number;
    row.gap = -77;  // whatever stood there before is overwritten
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::int32_t> GapsOf(std::span<const PictureRow> rows) {
  std::vector<std::int32_t> gaps;
  for (const PictureRow& row : rows) gaps.push_back(row.gap);
  return gaps;
}

TEST(MeasureGaps, GivesTheDaysSinceThePictureBefore) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> day_numbers;
    std::vector<std::int32_t> gaps;
  };
  // In {-3, -1, 0, 2, 3} only the last row follows a day number above 0, giving 3 - 2 = 1; the
  // step from 0 to 2 counts as 0, not 2.
  const Case cases[] = {
      {"one picture", {17}, {0}},
      {"steps", {10, 20, 30, 45}, {0, 10, 10, 15}},
      {"two pictures on one day", {5, 5, 6}, {0, 0, 1}},
      {"a first day number of 0", {0, 5, 9}, {0, 0, 4}},
      {"day numbers of 0 and below", {-3, -1, 0, 2, 3}, {0, 0, 0, 0, 1}},
      {"a 0 in the middle", {1, 0, 4, 8}, {0, 0, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PictureRow> rows = RowsWithDayNumbers(c.day_numbers);
    MeasureLocationGaps(rows);
    EXPECT_EQ(GapsOf(rows), c.gaps);
  }
}

TEST(MeasureGaps, AfterOrderingThirtyTenTwentyGivesTenAndTen) {
  std::vector<PictureRow> rows = RowsWithDayNumbers({30, 10, 20});
  for (PictureRow& row : rows) row.gap = 0;  // as filed
  OrderingScratch scratch;
  OrderLocationPictures(rows, scratch);
  MeasureLocationGaps(rows);
  EXPECT_EQ(GapsOf(rows), (std::vector<std::int32_t>{0, 10, 10}));
}

// Measured across the boundary, the second location would start with 100 - 4 = 96 instead of 0.
TEST(MeasureGaps, StartsEveryLocationOfTheTableAtZero) {
  PictureTable table;
  table.AppendBlock(RowsWithDayNumbers({1, 4}));
  table.AppendBlock(RowsWithDayNumbers({100, 103}));
  table.AppendBlock(RowsWithDayNumbers({50}));
  MeasureGaps(table);
  EXPECT_EQ(GapsOf(table.RowsOf(0)), (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(GapsOf(table.RowsOf(1)), (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(GapsOf(table.RowsOf(2)), (std::vector<std::int32_t>{0}));
}

TEST(MeasureGaps, PassesByALocationKnownInOrder) {
  // Filing has measured such a location's gaps: they stay as they are.
  PictureTable table;
  table.AppendBlock(RowsWithDayNumbers({1, 4}));
  table.AppendBlock(RowsWithDayNumbers({10, 12}));
  // Locations are numbered from 0 in the order appended, so this marks {10, 12}; the unmarked {1,
  // 4} shows that measuring did run.
  table.MarkInOrder(1);
  MeasureGaps(table);
  EXPECT_EQ(GapsOf(table.RowsOf(0)), (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(GapsOf(table.RowsOf(1)), (std::vector<std::int32_t>{-77, -77}));
}

}  // namespace
}  // namespace quill
