/*
 * Turns a package's timestamp text into two results that are worked out separately: a point in
 * time in UTC seconds, and a calendar date. The text is parsed once; the instant comes from the
 * date and offset as written, while the date comes from what the shared `times` makes of the same
 * reading. The field reader adds the table, row and column to a failure and throws.
 */
#include "quill/packages/package_time.h"

#include <date/date.h>

#include <chrono>

#include "base/fatal_error.h"
#include "quill/pictures/source_place.h"

namespace quill {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerDay = 86400;

// The seconds since 1970-01-01T00:00:00 of a date and time as written.
std::int64_t WrittenSeconds(const PictureDate& date) {
  const date::year_month_day day{date::year{date.year()},
                                 date::month{static_cast<unsigned>(date.month())},
                                 date::day{static_cast<unsigned>(date.day())}};
  const std::int64_t days = date::sys_days{day}.time_since_epoch().count();
  return days * kSecondsPerDay + (std::int64_t{date.hour()} * 60 + date.minute()) * 60 +
         date.second();
}

}  // namespace

PackageTime ReadPackageTime(std::string_view text, LocalTimes& times) {
  PackageTime time;
  const DateReading written = ReadIsoDate(text);
  time.verdict = written.verdict;
  // Unreadable text never reaches `times`, and the instant and date stay 0.
  if (written.verdict != DateVerdict::kDated) return time;
  // A zone in the text wins over --utc-offset, which only fills in for a missing one.
  const int offset = written.zone == WrittenZone::kOffset ? written.offset_minutes
                     : written.zone == WrittenZone::kUtc  ? 0
                                                          : times.utc_offset().value_or(0);
  // 12:00 at +02:00 has offset 120, so 7200 seconds come off, giving 10:00 UTC.
  time.instant = WrittenSeconds(written.date) - std::int64_t{offset} * kSecondsPerMinute;
  const DateReading local = times.Take(written);
  // This second verdict replaces the first, so callers must check it even though the instant is
  // already set.
  time.verdict = local.verdict;
  time.year = local.date.year();
  time.month = local.date.month();
  time.day = local.date.day();
  return time;
}

PackageTime ReadPackageTimeField(const CsvReader& reader, std::size_t column, std::string_view name,
                                 LocalTimes& times) {
  const std::string_view text = reader.Field(column);
  const PackageTime time = ReadPackageTime(text, times);
  if (time.verdict != DateVerdict::kDated) {
    throw FatalError(DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(name)) + ": " +
                     DescribeDateProblem(time.verdict, text, kIsoForm));
  }
  return time;
}

}  // namespace quill
