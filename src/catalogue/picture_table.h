#pragma once

#include <cstdint>
#include <span>
#include <vector>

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
  std::size_t locations() const { return starts_.empty() ? 0 : starts_.size() - 1; }

  std::vector<PictureRow>& rows() { return rows_; }
  // Where each location's block begins, with one more entry for the end.
  std::vector<std::size_t>& starts() { return starts_; }

  // Whether a location's rows are known to stand in ascending day number
  // with their gaps measured, which filing a grouped catalogue finds out on
  // the way: ordering and measuring pass such a location by, as they would
  // leave it as it is. A location beyond the flags is not known to be.
  bool KnownInOrder(std::size_t location) const {
    return location < in_order_.size() && in_order_[location] != 0;
  }
  std::vector<char>& in_order() { return in_order_; }

 private:
  std::vector<PictureRow> rows_;
  std::vector<std::size_t> starts_;
  std::vector<char> in_order_;
};

}  // namespace quill
