#include "dates/order_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/findday.h"
#include "dates/measure_gaps.h"

namespace quill {
namespace {

PictureRow Row(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t day_number) {
  PictureRow row;
  row.year = static_cast<std::int16_t>(year);
  row.month = static_cast<std::int8_t>(month);
  row.day = static_cast<std::int8_t>(day);
  row.day_number = day_number;
  return row;
}

PictureRow Dated(std::int32_t year, std::int32_t month, std::int32_t day) {
  return Row(year, month, day, FINDDAY(2015, year, month, day));
}

// The exchange sort, step by step: for each position j, every later row k
// whose day number is strictly less than row j's is exchanged with row j
// (date and day number; the gap stays where it is).
void ExchangeSort(std::vector<PictureRow>& rows) {
  for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
    for (std::size_t k = j + 1; k < rows.size(); ++k) {
      if (rows[k].day_number < rows[j].day_number) {
        std::swap(rows[j].year, rows[k].year);
        std::swap(rows[j].month, rows[k].month);
        std::swap(rows[j].day, rows[k].day);
        std::swap(rows[j].day_number, rows[k].day_number);
      }
    }
  }
}

std::string Describe(const std::vector<PictureRow>& rows) {
  std::ostringstream text;
  for (const PictureRow& row : rows) {
    text << "(" << row.year << "," << int{row.month} << "," << int{row.day} << ":" << row.day_number
         << ") ";
  }
  return text.str();
}

// Every row of `actual` has the date and day number of the row at the same
// position of `expected`.
::testing::AssertionResult SameRows(const std::vector<PictureRow>& actual,
                                    const std::vector<PictureRow>& expected) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) {
    same = actual[i].SameDate(expected[i]) && actual[i].day_number == expected[i].day_number;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\n  got      " << Describe(actual) << "\n  expected " << Describe(expected);
}

TEST(OrderPictures, GivesTheExchangeSortsOrderOfTheWorkedExamples) {
  OrderingScratch scratch;  // shared, as one run shares it over its locations
  struct Example {
    const char* what;
    std::vector<PictureRow> filed;
    std::vector<PictureRow> ordered;
  };
  const Example examples[] = {
      {"day numbers 30, 10, 20",
       {Dated(2015, 1, 30), Dated(2015, 1, 10), Dated(2015, 1, 20)},
       {Dated(2015, 1, 10), Dated(2015, 1, 20), Dated(2015, 1, 30)}},
      // A stable sort would put (2015, 2, 1) second.
      {"a tie not kept in filing order",
       {Dated(2015, 2, 1), Dated(2015, 1, 32), Dated(2015, 1, 10)},
       {Dated(2015, 1, 10), Dated(2015, 1, 32), Dated(2015, 2, 1)}},
      {"already ascending, with ties",
       {Dated(2015, 1, 1), Dated(2015, 1, 32), Dated(2015, 2, 1), Dated(2015, 3, 4)},
       {Dated(2015, 1, 1), Dated(2015, 1, 32), Dated(2015, 2, 1), Dated(2015, 3, 4)}},
      {"one picture", {Dated(2016, 7, 4)}, {Dated(2016, 7, 4)}},
      {"descending",
       {Row(3, 1, 1, 3), Row(2, 1, 1, 2), Row(1, 1, 1, 1)},
       {Row(1, 1, 1, 1), Row(2, 1, 1, 2), Row(3, 1, 1, 3)}},
  };
  for (const Example& example : examples) {
    SCOPED_TRACE(example.what);
    std::vector<PictureRow> by_exchange = example.filed;
    ExchangeSort(by_exchange);
    ASSERT_TRUE(SameRows(by_exchange, example.ordered));
    std::vector<PictureRow> rows = example.filed;
    OrderLocationPictures(rows, scratch);
    EXPECT_TRUE(SameRows(rows, example.ordered));
  }
}

// The rows were ordered as the exchange sort orders them and, when they
// were written anew, carry the gaps that gap measuring gives them.
::testing::AssertionResult OrderedWithGaps(std::vector<PictureRow> filed,
                                           OrderingScratch& scratch) {
  std::vector<PictureRow> expected = filed;
  ExchangeSort(expected);
  const bool written = OrderLocationPictures(filed, scratch);
  ::testing::AssertionResult same = SameRows(filed, expected);
  if (!same || !written) return same;
  std::vector<PictureRow> measured = filed;
  MeasureLocationGaps(measured);
  for (std::size_t i = 0; i < filed.size(); ++i) {
    if (filed[i].gap != measured[i].gap) {
      return ::testing::AssertionFailure()
             << "gap of row " << i << ": " << filed[i].gap << ", measured " << measured[i].gap;
    }
  }
  return ::testing::AssertionSuccess();
}

// Random locations of `size` rows: a few day numbers, each shared by several
// different dates, so that almost every location has ties whose rows differ.
std::vector<PictureRow> RandomLocation(std::mt19937& random, std::size_t size,
                                       std::int32_t day_numbers, std::int32_t spread) {
  std::uniform_int_distribution<std::int32_t> pick(0, day_numbers - 1);
  std::uniform_int_distribution<std::int32_t> date(1, 3);
  std::vector<PictureRow> rows;
  for (std::size_t i = 0; i < size; ++i) {
    const std::int32_t value = pick(random);
    // Day numbers on both sides of 0, `spread` apart.
    const std::int32_t day_number = (value - day_numbers / 3) * spread;
    rows.push_back(Row(2015, date(random), date(random), day_number));
  }
  return rows;
}

TEST(OrderPictures, EqualsTheExchangeSortOnThousandsOfSmallLocationsWithTies) {
  OrderingScratch scratch;
  std::mt19937 random(42);
  std::uniform_int_distribution<std::size_t> size(1, 12);
  std::uniform_int_distribution<std::int32_t> day_numbers(1, 5);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(
        OrderedWithGaps(RandomLocation(random, size(random), day_numbers(random), 1), scratch))
        << "case " << i;
  }
}

TEST(OrderPictures, EqualsTheExchangeSortWhenDayNumbersSpreadFarApart) {
  OrderingScratch scratch;
  // Day numbers tens of thousands of days apart take the ordering's
  // wide-range path, ties included.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> size(2, 40);
  std::uniform_int_distribution<std::int32_t> day_numbers(2, 8);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_TRUE(OrderedWithGaps(RandomLocation(random, size(random), day_numbers(random), 500'000),
                                scratch))
        << "case " << i;
  }
  // The widest day numbers four-digit years give, in one location.
  const std::vector<PictureRow> rows = {Row(9999, 12, 31, FINDDAY(-999, 9999, 12, 31)),
                                        Row(-999, 1, 1, 1),
                                        Row(9999, 1, 3, FINDDAY(-999, 9999, 12, 31)),
                                        Row(0, 0, 0, 0),
                                        Row(-999, 1, 0, 0),
                                        Row(-999, 1, 1, 1)};
  EXPECT_TRUE(OrderedWithGaps(rows, scratch));
}

TEST(OrderPictures, EqualsTheExchangeSortOnLargerLocationsWithLongTies) {
  OrderingScratch scratch;
  // Groups of many equal day numbers, with day numbers counted one by one
  // and spread far apart.
  std::mt19937 random(2016);
  for (std::int32_t spread : {1, 100'000}) {
    for (std::size_t size : {100U, 700U, 2000U}) {
      for (std::int32_t day_numbers : {2, 10, 60}) {
        SCOPED_TRACE(::testing::Message()
                     << size << " rows, " << day_numbers << " day numbers, spread " << spread);
        EXPECT_TRUE(OrderedWithGaps(RandomLocation(random, size, day_numbers, spread), scratch));
      }
    }
  }
}

TEST(OrderPictures, OrdersEveryLocationOfTheTableOnItsOwn) {
  const std::vector<std::vector<PictureRow>> locations = {
      {Dated(2015, 2, 1), Dated(2015, 1, 32), Dated(2015, 1, 10)},
      {Dated(2015, 5, 5)},
      {Dated(2015, 1, 30), Dated(2015, 1, 10), Dated(2015, 1, 20)},
      {Dated(2015, 1, 2), Dated(2015, 1, 1)},
  };
  PictureTable table;
  for (const std::vector<PictureRow>& rows : locations) table.AppendBlock(rows);
  OrderPictures(table);
  for (std::size_t location = 0; location < locations.size(); ++location) {
    SCOPED_TRACE(location);
    std::vector<PictureRow> expected = locations[location];
    ExchangeSort(expected);
    const std::span<PictureRow> rows = table.RowsOf(location);
    EXPECT_TRUE(SameRows({rows.begin(), rows.end()}, expected));
  }
}

TEST(OrderPictures, NotesTheLocationsItWritesAnewAsKnownInOrder) {
  // Their gaps are measured on the way; a location that stands in order
  // already is left to gap measuring.
  const std::vector<PictureRow> unordered = {Dated(2015, 1, 30), Dated(2015, 1, 10),
                                             Dated(2015, 1, 20)};
  const std::vector<PictureRow> ordered = {Dated(2015, 1, 1), Dated(2015, 1, 2)};
  PictureTable table;
  table.AppendBlock(unordered);
  table.AppendBlock(ordered);
  OrderPictures(table);
  EXPECT_TRUE(table.KnownInOrder(0));
  EXPECT_FALSE(table.KnownInOrder(1));
  std::vector<std::int32_t> gaps;
  for (const PictureRow& row : table.RowsOf(0)) gaps.push_back(row.gap);
  EXPECT_EQ(gaps, (std::vector<std::int32_t>{0, 10, 10}));
}

TEST(OrderPictures, PassesByALocationKnownInOrder) {
  // Only filing marks a location in order, having seen its rows ascend; a
  // marked location is left exactly as it is.
  const std::vector<PictureRow> rows = {Dated(2015, 1, 2), Dated(2015, 1, 1)};
  PictureTable table;
  table.AppendBlock(rows);
  table.AppendBlock(rows);
  table.MarkInOrder(1);
  OrderPictures(table);
  const std::span<PictureRow> ordered = table.RowsOf(0);
  const std::span<PictureRow> passed = table.RowsOf(1);
  EXPECT_TRUE(SameRows({ordered.begin(), ordered.end()}, {rows[1], rows[0]}));
  EXPECT_TRUE(SameRows({passed.begin(), passed.end()}, rows));
}

}  // namespace
}  // namespace quill
