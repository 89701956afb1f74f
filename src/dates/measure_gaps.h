#pragma once

#include <span>

#include "catalogue/picture_table.h"

namespace quill {

// Sets the gap of every row of one location, rows already in date order: the
// days since the row before, or 0 for the first row, for a row whose day
// number is 0 or less, and for the row right after such a row.
void MeasureLocationGaps(std::span<PictureRow> rows);

// Measures the gaps of every location that is not KnownInOrder (filing has
// measured those already).
void MeasureGaps(PictureTable& pictures);

}  // namespace quill
