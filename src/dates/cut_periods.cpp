/*
 * Turns one location's ordered rows into operating periods in a single forward pass, closing a
 * period whenever a large enough gap follows it.
 */
#include "dates/cut_periods.h"

namespace quill {
namespace {

OperatingPeriod PeriodBetween(const PictureRow& start, const PictureRow& stop) {
  return {start.year, start.month, start.day, stop.year, stop.month, stop.day};
}

}  // namespace

std::size_t FirstPeriodRow(std::span<const PictureRow> rows) {
  std::size_t start = 0;
  while (start < rows.size() && rows[start].year <= 0) ++start;
  return start;
}

void CutPeriods(std::span<const PictureRow> rows, std::int32_t gap_threshold, PeriodList& list) {
  list.periods.clear();
  std::size_t start = FirstPeriodRow(rows);
  if (start == rows.size()) return;
  for (std::size_t j = start + 1; j < rows.size(); ++j) {
    if (CutsBefore(rows[j], gap_threshold)) {
      // With threshold 10 and gaps 0, 3, 12, 1, rows 0 to 1 close here and rows 2 to 3 after the
      // loop.
      list.periods.push_back(PeriodBetween(rows[start], rows[j - 1]));
      start = j;
    }
  }
  list.periods.push_back(PeriodBetween(rows[start], rows.back()));
}

}  // namespace quill
