#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quill/pictures/picture_date.h"

namespace quill {

// --utc-offset: the fixed offset from UTC that the cameras' clocks keep, as
// ±hh:mm ("+08:00", "-05:00", "+05:30"), from -12:00 to +14:00, in minutes
// east of UTC. A camera's clock keeps no summer time, so neither does the
// offset. Nothing for any other text.
std::optional<int> ReadUtcOffset(std::string_view text);

// The date and time of `reading` as a clock at `offset` (minutes east of
// UTC) shows the same moment, where the reading is a time with a zone (Z
// counts as +00:00); any other reading as it is. The day moves where the
// time crosses midnight; a year that would leave 1 to 9999 is out of range.
DateReading ShiftToOffset(const DateReading& reading, int offset);

// How the times of one source become the local times of the catalogue.
// With --utc-offset, each time written with a zone is converted to it. Without
// it, a time with an offset keeps its date and time as written, the local
// time of a clock at that offset; a time in UTC (Z) is taken as written too,
// and counted, so that the source can warn that its dates are UTC dates.
class LocalTimes {
 public:
  explicit LocalTimes(std::optional<int> utc_offset) : utc_offset_(utc_offset) {}

  DateReading Take(const DateReading& reading) {
    if (reading.verdict != DateVerdict::kDated || reading.zone == WrittenZone::kNone) {
      return reading;
    }
    if (utc_offset_) return ShiftToOffset(reading, *utc_offset_);
    if (reading.zone == WrittenZone::kUtc) ++utc_taken_as_written_;
    return reading;
  }

  const std::optional<int>& utc_offset() const { return utc_offset_; }
  std::uint64_t utc_taken_as_written() const { return utc_taken_as_written_; }
  // "243 times in UTC (Z) were taken as written, ...", naming --utc-offset;
  // empty when there were none.
  std::string DescribeUtcTimes() const;
  // Writes that description as a warning, after "`where`: " where `where`
  // is not empty; nothing when there were none.
  void WarnOfUtcTimes(std::string_view where) const;

 private:
  std::optional<int> utc_offset_;
  std::uint64_t utc_taken_as_written_ = 0;
};

}  // namespace quill
