#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "base/large_memory.h"

namespace quill {

// One picture of a location: its date, its DayNumber and the gap in days to
// the picture before it. A catalogue year has four columns (-999 to 9999), a
// month and a day two (-9 to 99), so the date is held in 16 and 8 bits.
struct PictureRow {
  std::int16_t year = 0;
  std::int8_t month = 0;
  std::int8_t day = 0;
  std::int32_t day_number = 0;
  std::int32_t gap = 0;

  bool SameDate(const PictureRow& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

// The gap of a row whose day number is `here`, after a row whose day number
// is `before`: the days between them, or 0 when either day number is 0 or
// less. Branch-free: filing takes it once per picture.
inline std::int32_t MeasureGap(std::int32_t before, std::int32_t here) {
  const bool measured = here > 0 && before > 0;
  return measured ? static_cast<std::int32_t>(std::int64_t{here} - before) : 0;
}

// An allocator of large memory (on large pages where the system has them)
// that leaves the elements it makes without arguments as the memory holds
// them, unwritten. The rows of a table laid out for filing are each written
// by filing before anything reads them, or dropped: writing zeros first
// would pass once more over all of them.
template <typename T>
struct UnwrittenAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {  // NOLINT(readability-identifier-naming): the standard library's name
    using other = UnwrittenAllocator<U>;
  };
  UnwrittenAllocator() = default;
  template <typename U>
  explicit UnwrittenAllocator(const UnwrittenAllocator<U>& /*other*/) {}
  T* allocate(std::size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateLargeMemory(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) noexcept {
    FreeLargeMemory(memory, count * sizeof(T));
  }
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    if constexpr (sizeof...(Arguments) > 0) {
      ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
  }
};

// The rows of every location, each location's rows side by side in one
// block, blocks in location order. Storage grows with the pictures filed,
// never with locations times the longest run.
class PictureTable {
 public:
  std::span<PictureRow> RowsOf(std::size_t location) {
    return {rows_.data() + starts_[location], starts_[location + 1] - starts_[location]};
  }
  std::span<const PictureRow> RowsOf(std::size_t location) const {
    return {rows_.data() + starts_[location], starts_[location + 1] - starts_[location]};
  }
  std::size_t locations() const { return starts_.size() - 1; }

  // Makes the table one block of `sizes[l]` rows for each location l, in
  // order, with no location known to be in order. The rows are not written
  // here: each is to be written before it is read, or dropped.
  void LayOutBlocks(std::span<const std::size_t> sizes);
  // Keeps the first `kept[l]` rows of each block l and no block from
  // kept.size() on, moving the blocks together.
  void ShortenBlocks(std::span<const std::size_t> kept);
  // Room for `rows` rows in all without growing.
  void Reserve(std::size_t rows) { rows_.reserve(rows); }
  // Adds a block holding `rows` for the next location.
  void AppendBlock(std::span<const PictureRow> rows);
  // Adds `rows` at the end of the last block.
  void ExtendLastBlock(std::span<const PictureRow> rows);

  // Whether a location's rows are known to stand in ascending day number
  // with their gaps measured, which filing finds out on the way: ordering
  // and measuring pass such a location by, as they would leave it as it is.
  bool KnownInOrder(std::size_t location) const { return in_order_[location] != 0; }
  void MarkInOrder(std::size_t location) { in_order_[location] = 1; }

 private:
  std::vector<PictureRow, UnwrittenAllocator<PictureRow>> rows_;
  // Where each location's block begins, with one more entry for the end.
  std::vector<std::size_t> starts_{0};
  std::vector<char> in_order_;
};

}  // namespace quill
