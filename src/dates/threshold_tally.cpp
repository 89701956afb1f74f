#include "dates/threshold_tally.h"

#include "dates/cut_periods.h"

namespace quill {

void TallyThresholds(std::span<const PictureRow> rows, ThresholdTally& tally) {
  const std::size_t start = FirstPeriodRow(rows);
  if (start == rows.size()) return;
  // The gaps that cut at some threshold, by length; every length above the
  // largest threshold cuts at all of them and shares one count.
  constexpr std::size_t kLongGaps = kMostGapDays + 1;
  std::array<std::int64_t, kLongGaps + 1> cuts{};
  std::array<std::int64_t, kLongGaps + 1> cut_days{};
  for (std::size_t j = start + 1; j < rows.size(); ++j) {
    const PictureRow& row = rows[j];
    if (!CutsBefore(row, kFewestGapDays)) continue;
    const auto length = static_cast<std::size_t>(row.gap);
    const std::size_t slot = length < kLongGaps ? length : kLongGaps;
    ++cuts[slot];
    cut_days[slot] += row.gap;
  }
  // Without a cut, one period from the start row to the last row. Each cut
  // at a row j (gap g, the day numbers of rows j - 1 and j being g apart)
  // adds a period and takes away the g - 1 days between its two rows.
  const std::int64_t whole = std::int64_t{rows.back().day_number} - rows[start].day_number + 1;
  std::int64_t cuts_above = 0;
  std::int64_t days_above = 0;
  for (std::size_t length = kLongGaps; length > static_cast<std::size_t>(kFewestGapDays);
       --length) {
    cuts_above += cuts[length];
    days_above += cut_days[length];
    const std::size_t threshold = length - 1;  // the cuts at this threshold: gaps above it
    tally.periods[threshold] += 1 + cuts_above;
    tally.operating_days[threshold] += whole - (days_above - cuts_above);
  }
}

}  // namespace quill
