#include "dates/measure_gaps.h"

namespace quill {

void MeasureLocationGaps(std::span<PictureRow> rows) {
  // One pass, the day number before carried along, so that it runs at the
  // speed of the memory it passes through.
  std::int32_t before = 0;  // the first row has no row before it: gap 0
  for (PictureRow& row : rows) {
    row.gap = MeasureGap(before, row.day_number);
    before = row.day_number;
  }
}

void MeasureGaps(PictureTable& pictures) {
  for (std::size_t location = 0; location < pictures.locations(); ++location) {
    if (!pictures.KnownInOrder(location)) MeasureLocationGaps(pictures.RowsOf(location));
  }
}

}  // namespace quill
