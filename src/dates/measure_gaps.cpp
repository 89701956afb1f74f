#include "dates/measure_gaps.h"

#include <cstdint>

namespace quill {

void MeasureLocationGaps(std::span<PictureRow> rows) {
  // One pass, the day number before carried along; a day number of 0 or
  // less on either side gives gap 0. Branch-free, so that it runs at the
  // speed of the memory it passes through.
  std::int32_t before = 0;  // the first row has no row before it: gap 0
  for (PictureRow& row : rows) {
    const std::int32_t here = row.day_number;
    const bool measured = here > 0 && before > 0;
    row.gap = measured ? static_cast<std::int32_t>(std::int64_t{here} - before) : 0;
    before = here;
  }
}

void MeasureGaps(PictureTable& pictures) {
  for (std::size_t location = 0; location < pictures.locations(); ++location) {
    if (!pictures.KnownInOrder(location)) MeasureLocationGaps(pictures.RowsOf(location));
  }
}

}  // namespace quill
