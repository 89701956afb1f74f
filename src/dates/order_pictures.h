#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "catalogue/picture_table.h"

namespace quill {

// A row of a group of equal day numbers whose dates differ, as the exact
// tie arrangement needs it: its date, and how many rows with a smaller day
// number stand before it in filing order.
struct TiedRow {
  std::int16_t year = 0;
  std::int8_t month = 0;
  std::int8_t day = 0;
  std::uint32_t smaller_before = 0;
};

// Working space of the ordering, kept from one location to the next so that
// it is allocated once for the largest need. Apart from the rows of tie
// groups whose dates differ, it grows with the span of day numbers, never
// with the rows: a location is ordered in place.
struct OrderingScratch {
  // Per day number: where its rows begin in ascending order, with one more
  // entry for the end.
  std::vector<std::uint32_t> starts;
  // Per day number: the date of its first row, and whether another row of
  // it has a different date.
  std::vector<std::uint32_t> first_dates;
  std::vector<char> dates_differ;
  // The distinct day numbers, ascending, when they spread too far apart to
  // be counted one by one.
  std::vector<std::int32_t> day_numbers;
  // Counts of rows per day number seen so far in filing order (a Fenwick
  // tree), the tied rows of every group whose dates differ, and one such
  // group's working space.
  std::vector<std::uint32_t> tree;
  std::vector<TiedRow> tied;
  std::vector<std::uint32_t> next_tied;
  std::vector<std::uint32_t> group;
};

// Puts one location's rows in ascending DayNumber, in exactly the order that
// an exchange sort gives (for each position j, every later row k with a
// strictly smaller day number is exchanged with row j, in turn), ties
// included, in O(n log n). A location already in order is left as it is,
// and false returned; otherwise its rows are written anew, each with the
// gap that MeasureLocationGaps would give it, and true returned.
bool OrderLocationPictures(std::span<PictureRow> rows, OrderingScratch& scratch);

// Orders the rows of every location that is not KnownInOrder (filing found
// those in order already), and notes every location that it writes anew as
// known in order, its gaps measured on the way, for gap measuring to pass by.
void OrderPictures(PictureTable& pictures);

}  // namespace quill
