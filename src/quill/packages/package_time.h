#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quill/pictures/local_times.h"
#include "quill/pictures/picture_date.h"
#include "quill/tables/csv_reader.h"

namespace quill {

// A timestamp of a Camtrap DP package (ISO 8601: a date and a time of day,
// with a zone, Z or an offset), as a point in time and as a date.
struct PackageTime {
  DateVerdict verdict = DateVerdict::kMissing;
  // Seconds since 1970-01-01T00:00:00Z (fractions of a second passed
  // over). A time without a zone is taken to be at --utc-offset, or in UTC
  // without it.
  std::int64_t instant = 0;
  // The date of the timestamp as `quill catalogue camtrap-dp` takes it: the
  // date written, in its own offset; with --utc-offset, the date there.
  int year = 0;
  int month = 0;
  int day = 0;
};

// Reads `text` in the ISO form of ReadIsoDate, its date taken by `times`
// (which counts the times in Z it takes as written).
PackageTime ReadPackageTime(std::string_view text, LocalTimes& times);

// Reads the field of column `column` (called `name`) of the record at hand
// in `reader` by ReadPackageTime; throws FatalError, naming its place,
// where it is no such timestamp.
PackageTime ReadPackageTimeField(const CsvReader& reader, std::size_t column, std::string_view name,
                                 LocalTimes& times);

}  // namespace quill
