/*
 * Reads a fixed UTC offset from text, converts readings to it, and words the warning about UTC
 * times kept as written. The range of an offset is checked in ReadUtcOffset; ShiftToOffset takes
 * it as minutes and does not check it again. LocalTimes::Take counts the UTC times, so a source's
 * readings must have gone through it before WarnOfUtcTimes can report them.
 */
#include "quill/pictures/local_times.h"

#include <date/date.h>

#include "quill/system/messages.h"

namespace quill {
namespace {

constexpr int kMinutesOfDay = 24 * 60;
constexpr int kWestmostOffset = -12 * 60;
constexpr int kEastmostOffset = 14 * 60;

int DigitsAt(std::string_view text, std::size_t at) {
  const auto digit = [&text](std::size_t place) { return text[place] - '0'; };
  // Both places must lie inside `text`; ReadUtcOffset checks the length of 6 first.
  if (text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') return -1;
  return digit(at) * 10 + digit(at + 1);
}

}  // namespace

std::optional<int> ReadUtcOffset(std::string_view text) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return {};
  const int hours = DigitsAt(text, 1);
  const int minutes = DigitsAt(text, 4);
  if (hours < 0 || minutes < 0 || minutes > 59) return {};
  // The sign applies to hours and minutes together: "-05:30" gives -330, not -270.
  const int offset = (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
  if (offset < kWestmostOffset || offset > kEastmostOffset) return {};
  return offset;
}

DateReading ShiftToOffset(const DateReading& reading, int offset) {
  const PictureDate& date = reading.date;
  if (reading.verdict != DateVerdict::kDated || reading.zone == WrittenZone::kNone ||
      !date.has_time()) {
    return reading;
  }
  const int written_offset = reading.zone == WrittenZone::kUtc ? 0 : reading.offset_minutes;
  // Taking off the written offset gives UTC, and adding `offset` gives the wanted clock. 23:00 at
  // -12:00, shown at +14:00, is 1380 + 840 + 720 = 2940 minutes: 01:00 two days later. One step of
  // a day would not do, hence the loops.
  int minutes = date.hour() * 60 + date.minute() + offset - written_offset;
  int days = 0;
  while (minutes < 0) {
    minutes += kMinutesOfDay;
    --days;
  }
  while (minutes >= kMinutesOfDay) {
    minutes -= kMinutesOfDay;
    ++days;
  }
  const date::year_month_day written_day{date::year{date.year()},
                                         date::month{static_cast<unsigned>(date.month())},
                                         date::day{static_cast<unsigned>(date.day())}};
  const date::year_month_day day{date::sys_days{written_day} + date::days{days}};
  const int year = static_cast<int>(day.year());
  if (year < 1 || year > 9999) return {DateVerdict::kYearOutOfRange, {}};
  // The seconds carry over unchanged, as both offsets are whole minutes.
  return {DateVerdict::kDated,
          PictureDate::OfMoment(year, static_cast<int>(static_cast<unsigned>(day.month())),
                                static_cast<int>(static_cast<unsigned>(day.day())), minutes / 60,
                                minutes % 60, date.second()),
          WrittenZone::kOffset, static_cast<std::int16_t>(offset)};
}

std::string LocalTimes::DescribeUtcTimes() const {
  if (utc_taken_as_written_ == 0) return {};
  const bool one = utc_taken_as_written_ == 1;
  return std::to_string(utc_taken_as_written_) + (one ? " time is" : " times are") +
         " in UTC (Z) and " + (one ? "was" : "were") + " taken as written, so " +
         (one ? "its date is a UTC date" : "their dates are UTC dates") +
         "; --utc-offset with the offset of the cameras' clocks (such as +02:00 or -05:00) gives " +
         (one ? "its local date" : "their local dates");
}

void LocalTimes::WarnOfUtcTimes(std::string_view where) const {
  const std::string times = DescribeUtcTimes();
  if (times.empty()) return;
  WriteMessage(where.empty() ? times : std::string(where) + ": " + times);
}

}  // namespace quill
