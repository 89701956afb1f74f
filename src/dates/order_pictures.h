#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "catalogue/picture_table.h"

namespace quill {

// Working space of the ordering, kept from one location to the next so that
// it is allocated once for the largest location.
struct OrderingScratch {
  std::vector<std::uint32_t> order;
  std::vector<std::uint32_t> counts;
  std::vector<std::uint64_t> keys;
  std::vector<PictureRow> rows;
  std::vector<std::uint32_t> tree;
  std::vector<std::uint32_t> group;
};

// Puts one location's rows in ascending DayNumber, in exactly the order that
// an exchange sort gives (for each position j, every later row k with a
// strictly smaller day number is exchanged with row j, in turn), ties
// included, in O(n log n). A location already in order is left as it is.
void OrderLocationPictures(std::span<PictureRow> rows, OrderingScratch& scratch);

// Orders the rows of every location that is not KnownInOrder (filing found
// those in order already).
void OrderPictures(PictureTable& pictures);

}  // namespace quill
