#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "catalogue/picture_table.h"
#include "dates/gap_threshold.h"

namespace quill {

// What the periods would be at every threshold a run takes (2 to 30 days):
// how many periods CutPeriods cuts, and the days they cover, both ends
// counted, in the program's own day count (the day numbers). Indexed by the
// threshold; summed over the locations tallied into it.
struct ThresholdTally {
  std::array<std::int64_t, kMostGapDays + 1> periods{};
  std::array<std::int64_t, kMostGapDays + 1> operating_days{};
};

// Adds one location's rows, in date order with their gaps measured, to
// `tally`, for every threshold at once: in one pass over the gaps, each gap
// that would cut is counted under its length, and the periods and days of a
// threshold follow from the gaps longer than it. A location without a row
// whose year is above 0 adds nothing, as it has no period.
void TallyThresholds(std::span<const PictureRow> rows, ThresholdTally& tally);

}  // namespace quill
