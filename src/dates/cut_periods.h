#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "catalogue/picture_table.h"

namespace quill {

struct OperatingPeriod {
  std::int32_t start_year = 0;
  std::int32_t start_month = 0;
  std::int32_t start_day = 0;
  std::int32_t stop_year = 0;
  std::int32_t stop_month = 0;
  std::int32_t stop_day = 0;
};

// The periods of the location in hand. One list serves every location in
// turn; it grows as far as a location needs.
struct PeriodList {
  std::vector<OperatingPeriod> periods;
};

// Cuts one location's rows, in date order with their gaps measured, into
// operating periods. The first period starts at the first row whose year is
// above 0 (rows before it belong to no period); wherever the gap before a row
// is greater than the threshold, the period closes at the row before and a
// new one starts at that row; the last period closes at the last row. A
// location without a row whose year is above 0 has no period.
void CutPeriods(std::span<const PictureRow> rows, std::int32_t gap_threshold, PeriodList& list);

// The two rules CutPeriods cuts by, for whoever must count its periods
// without cutting them. The row the first period starts at: the first whose
// year is above 0, or rows.size() when there is none.
std::size_t FirstPeriodRow(std::span<const PictureRow> rows);
// Whether the gap before `row` closes a period and starts the next.
inline bool CutsBefore(const PictureRow& row, std::int32_t gap_threshold) {
  return row.gap > gap_threshold;
}

}  // namespace quill
