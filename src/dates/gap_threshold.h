#pragma once

#include <cstdint>

namespace quill {

// The gap thresholds a run takes: 2 to 30 days, as the question says ("1 <
// days < 31"). The question asks again for any other value.
inline constexpr std::int32_t kFewestGapDays = 2;
inline constexpr std::int32_t kMostGapDays = 30;

inline bool IsGapThresholdAccepted(std::int32_t days) {
  return days >= kFewestGapDays && days <= kMostGapDays;
}

}  // namespace quill
