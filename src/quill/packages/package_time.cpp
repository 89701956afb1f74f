#include "quill/packages/package_time.h"

#include <date/date.h>

#include <chrono>

namespace quill {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The `count` digits at `at` in `text`, or -1.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The zone at the end of a timestamp that ReadIsoDate has read: Z, an
// offset, or none. `utc` says Z.
std::optional<UtcOffset> ZoneOf(std::string_view text, bool& utc, bool& valid) {
  utc = false;
  valid = true;
  if (text.ends_with('Z') || text.ends_with('z')) {
    utc = true;
    return 0;
  }
  // A sign after the date can only begin the zone.
  constexpr std::size_t kDateLength = 10;
  const std::size_t sign = text.find_first_of("+-", kDateLength);
  if (sign == std::string_view::npos) return std::nullopt;
  const std::optional<UtcOffset> offset = ReadUtcOffset(text.substr(sign));
  if (!offset) valid = false;
  return offset;
}

std::int64_t DaysSinceEpoch(int year, int month, int day) {
  const date::year_month_day date{date::year{year}, date::month{static_cast<unsigned>(month)},
                                  date::day{static_cast<unsigned>(day)}};
  return date::sys_days{date}.time_since_epoch().count();
}

}  // namespace

std::optional<UtcOffset> ReadUtcOffset(std::string_view text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
  const int hours = DigitsAt(text, 1, 2);
  int minutes = 0;
  std::size_t end = 3;
  if (text.size() > end) {
    if (text[end] == ':') ++end;
    minutes = DigitsAt(text, end, 2);
    end += 2;
  }
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || end != text.size()) {
    return std::nullopt;
  }
  const UtcOffset offset = hours * 60 + minutes;
  return text.front() == '-' ? -offset : offset;
}

PackageTime ReadPackageTime(std::string_view text, std::optional<UtcOffset> offset) {
  PackageTime time;
  const DateReading reading = ReadIsoDate(text);
  time.verdict = reading.verdict;
  if (reading.verdict != DateVerdict::kDated) return time;
  const PictureDate& date = reading.date;
  bool valid = true;
  const std::optional<UtcOffset> zone = ZoneOf(Trimmed(text), time.in_utc, valid);
  if (!valid) {
    time.verdict = DateVerdict::kImpossible;
    return time;
  }
  const std::int64_t written =
      DaysSinceEpoch(date.year(), date.month(), date.day()) * kSecondsPerDay +
      (std::int64_t{date.hour()} * 60 + date.minute()) * 60 + date.second();
  const UtcOffset written_offset = zone.value_or(offset.value_or(0));
  time.instant = written - std::int64_t{written_offset} * kSecondsPerMinute;
  time.year = date.year();
  time.month = date.month();
  time.day = date.day();
  if (offset && zone) {
    const std::int64_t local = time.instant + std::int64_t{*offset} * kSecondsPerMinute;
    const std::int64_t days =
        local >= 0 ? local / kSecondsPerDay : -((-local + kSecondsPerDay - 1) / kSecondsPerDay);
    const date::year_month_day day{date::sys_days{date::days{days}}};
    time.year = static_cast<int>(day.year());
    time.month = static_cast<int>(static_cast<unsigned>(day.month()));
    time.day = static_cast<int>(static_cast<unsigned>(day.day()));
    if (time.year < kFirstYear || time.year > kLastYear) {
      time.verdict = DateVerdict::kYearOutOfRange;
    }
  }
  return time;
}

}  // namespace quill
