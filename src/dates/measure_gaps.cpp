#include "dates/measure_gaps.h"

#include <cstdint>

namespace quill {

void MeasureLocationGaps(std::span<PictureRow> rows) {
  for (std::size_t j = 0; j < rows.size(); ++j) {
    rows[j].gap = 0;
    if (j > 0 && rows[j].day_number > 0 && rows[j - 1].day_number > 0) {
      rows[j].gap =
          static_cast<std::int32_t>(std::int64_t{rows[j].day_number} - rows[j - 1].day_number);
    }
  }
}

void MeasureGaps(PictureTable& pictures) {
  for (std::size_t location = 0; location < pictures.locations(); ++location) {
    MeasureLocationGaps(pictures.RowsOf(location));
  }
}

}  // namespace quill
