#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quill/pictures/picture_date.h"

namespace quill {

// A fixed offset from UTC, in minutes, as a camera's clock keeps it (camera
// clocks do not follow summer time).
using UtcOffset = std::int32_t;

// "+02:00", "-05:00", "+0530", "+03": an offset of at most 23:59; nothing
// for any other text.
std::optional<UtcOffset> ReadUtcOffset(std::string_view text);

// A timestamp of a Camtrap DP package (ISO 8601: a date and a time of day,
// with a zone, Z or an offset), as a point in time and as a date.
struct PackageTime {
  DateVerdict verdict = DateVerdict::kMissing;
  // Seconds since 1970-01-01T00:00:00Z (fractions of a second passed
  // over). A time without a zone is taken to be in the offset asked for,
  // or in UTC when none is.
  std::int64_t instant = 0;
  // The date of the timestamp: the date written, in its own offset; or,
  // when an offset is asked for, the date at that offset of the instant.
  int year = 0;
  int month = 0;
  int day = 0;
  bool in_utc = false;  // written in Z
};

// Reads `text` in the ISO form of ReadIsoDate, with its zone, and takes
// its date at `offset` when one is given.
PackageTime ReadPackageTime(std::string_view text, std::optional<UtcOffset> offset);

}  // namespace quill
