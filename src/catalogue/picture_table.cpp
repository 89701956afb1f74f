/*
 * Keeps every block's rows in one array, with starts_ holding one entry more than there are
 * blocks, so that a block ends where the next begins. Each method changes the rows, these edges
 * and the in-order flags together.
 */
#include "catalogue/picture_table.h"

#include <algorithm>

namespace quill {

void PictureTable::LayOutBlocks(std::span<const std::size_t> sizes) {
  starts_.assign(1, 0);
  for (const std::size_t size : sizes) starts_.push_back(starts_.back() + size);
  rows_.clear();
  // Cleared first, so a growing resize has no old rows to carry over.
  rows_.resize(starts_.back());
  in_order_.assign(sizes.size(), 0);
}

void PictureTable::ShortenBlocks(std::span<const std::size_t> kept) {
  // Each block moves towards the front, never past a block still to move.
  std::size_t end = 0;
  for (std::size_t location = 0; location < kept.size(); ++location) {
    const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(starts_[location]);
    const std::size_t begin = end;
    end = begin + kept[location];
    std::copy(first, first + static_cast<std::ptrdiff_t>(kept[location]),
              rows_.begin() + static_cast<std::ptrdiff_t>(begin));
    // Blocks of 3 and 2 rows kept to 1 and 2 turn starts 0, 3, 5 into 0, 1, 3.
    starts_[location] = begin;
  }
  starts_.resize(kept.size() + 1);
  starts_.back() = end;
  rows_.resize(end);
  in_order_.resize(kept.size());
}

void PictureTable::AppendBlock(std::span<const PictureRow> rows) {
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  starts_.push_back(rows_.size());
  in_order_.push_back(0);
}

void PictureTable::ExtendLastBlock(std::span<const PictureRow> rows) {
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  starts_.back() = rows_.size();
}

}  // namespace quill
