/*
 * Turns the date texts of picture sources into a DateReading: a verdict and, for a usable date, a
 * packed PictureDate with the zone that was written. The readers trim their text, settle missing
 * values, then take pieces off the front of a string_view into a Moment. Text of the wrong shape
 * ends there as unreadable; the rest goes to Judge, which picks the verdict. DateFormat checks its
 * format once, when built, and reads two formats by hand and the others through the date library.
 * Its stream and buffer are reused from call to call, so one object cannot serve two threads at
 * once.
 */
#include "quill/pictures/picture_date.h"

#include <date/date.h>
#include <array>
#include <cctype>
#include <chrono>
#include <utility>

#include "quill/pictures/catalogue_names.h"
#include "quill/system/usage_error.h"

namespace quill {
namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// A date and time as read, before it is judged.
struct Moment {
  int year = 0;
  int month = 0;
  int day = 0;
  // Keeps a date without a time apart from one at midnight, where hour, minute and second are zero
  // as well.
  bool has_time = false;
  int hour = 0;
  int minute = 0;
  int second = 0;
  WrittenZone zone = WrittenZone::kNone;
  // Minutes, positive east of UTC and negative west: -03:30 is -210.
  int offset_minutes = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Nothing written: an empty field, or NA, as R writes a missing value.
bool IsMissing(std::string_view trimmed) { return trimmed.empty() || trimmed == "NA"; }

// The `count` digits at the front of `text`, taken off it.
bool TakeDigits(std::string_view& text, std::size_t count, int& value) {
  // The text is shortened only on success, but `value` may hold a partial number after a failure:
  // "05-M" read as four digits leaves 5 in it. Callers must not use the value then.
  if (text.size() < count) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return true;
}

bool TakeChar(std::string_view& text, char expected) {
  if (text.empty() || text.front() != expected) return false;
  text.remove_prefix(1);
  return true;
}

// YYYY, MM and DD, separated by `separator`, at the front of `text`.
bool TakeDigitDate(std::string_view& text, char separator, Moment& moment) {
  // A failure part of the way leaves `text` already shortened, so a caller that wants to try
  // another form must start again from its own copy. Ranges are not looked at here: month 13
  // passes.
  return TakeDigits(text, 4, moment.year) && TakeChar(text, separator) &&
         TakeDigits(text, 2, moment.month) && TakeChar(text, separator) &&
         TakeDigits(text, 2, moment.day);
}

// The largest offset from UTC that a zone may write: 23:59.
constexpr int kLargestOffset = 23 * 60 + 59;

// What may follow a time of day: fractions of a second, passed over, and a
// zone (Z, +hh, +hh:mm, +hhmm), taken into `moment`; nothing else.
bool TakeTimeEnding(std::string_view rest, Moment& moment) {
  if (TakeChar(rest, '.') || TakeChar(rest, ',')) {
    // A separator needs at least one digit after it. The fraction is cut, not rounded: 10:20:30.9
    // stays at second 30.
    if (rest.empty() || !IsDigit(rest.front())) return false;
    while (!rest.empty() && IsDigit(rest.front())) rest.remove_prefix(1);
  }
  if (TakeChar(rest, 'Z') || TakeChar(rest, 'z')) {
    moment.zone = WrittenZone::kUtc;
    return rest.empty();
  }
  const bool east = TakeChar(rest, '+');
  if (east || TakeChar(rest, '-')) {
    int hours = 0;
    int minutes = 0;
    if (!TakeDigits(rest, 2, hours)) return false;
    // Hours may stand alone, but a colon or anything else after them calls for two digits of
    // minutes: "+05" gives 300, "+0530" and "+05:30" give 330, and "+05:" is refused.
    if (TakeChar(rest, ':') || !rest.empty()) {
      if (!TakeDigits(rest, 2, minutes) || minutes > 59) return false;
    }
    const int offset = hours * 60 + minutes;
    // The limit of 1439 minutes also keeps the offset within the int16_t that Judge casts it to.
    if (offset > kLargestOffset) return false;
    moment.zone = WrittenZone::kOffset;
    moment.offset_minutes = east ? offset : -offset;
  }
  return rest.empty();
}

// hh:mm or hh:mm:ss with what may follow it: the whole of `text`.
bool ReadClock(std::string_view text, Moment& moment) {
  if (!TakeDigits(text, 2, moment.hour) || !TakeChar(text, ':') ||
      !TakeDigits(text, 2, moment.minute)) {
    return false;
  }
  moment.second = 0;
  // Seconds may be absent, but a colon promises them: "10:20" reads as 10:20:00 and "10:20:"
  // fails. A value such as 25:00 passes here and is refused by Judge as impossible, not as
  // unreadable.
  if (TakeChar(text, ':') && !TakeDigits(text, 2, moment.second)) return false;
  moment.has_time = true;
  return TakeTimeEnding(text, moment);
}

// What follows a date: nothing, or T or blanks and a time of day.
bool ReadTimeAfterDate(std::string_view rest, Moment& moment) {
  if (rest.empty()) return true;
  if (rest.front() == 'T' || rest.front() == 't') {
    rest.remove_prefix(1);
  } else if (IsBlank(rest.front())) {
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  } else {
    return false;
  }
  // Once a T or a blank has been taken a time must follow, so "2024-05-01T" is unreadable rather
  // than a bare date.
  return ReadClock(rest, moment);
}

DateReading Judge(const Moment& moment) {
  // This must come before the check of the year, which would otherwise report year 0 as out of
  // range. The time of day plays no part: an all-zero date counts as unset whatever follows it.
  if (moment.year == 0 && moment.month == 0 && moment.day == 0) {
    return {DateVerdict::kUnsetClock, {}};
  }
  if (moment.year < kFirstYear || moment.year > kLastYear) {
    return {DateVerdict::kYearOutOfRange, {}};
  }
  const date::year_month_day day{date::year{moment.year},
                                 date::month{static_cast<unsigned>(moment.month)},
                                 date::day{static_cast<unsigned>(moment.day)}};
  // ok() knows the length of each month and leap years: 2024-02-29 passes and 2023-02-29 is
  // impossible.
  if (!day.ok() || moment.month < 1 || moment.day < 1) return {DateVerdict::kImpossible, {}};
  if (!moment.has_time) {
    return {DateVerdict::kDated, PictureDate::OfDay(moment.year, moment.month, moment.day)};
  }
  // Second 60 is refused too, so a leap second counts as impossible.
  if (moment.hour < 0 || moment.hour > 23 || moment.minute < 0 || moment.minute > 59 ||
      moment.second < 0 || moment.second > 59) {
    return {DateVerdict::kImpossible, {}};
  }
  // The date and time are kept as written and the offset travels beside them unapplied: 2024-05-01
  // 23:30+02:00 stays 23:30 on 1 May, with an offset of 120.
  return {DateVerdict::kDated,
          PictureDate::OfMoment(moment.year, moment.month, moment.day, moment.hour, moment.minute,
                                moment.second),
          moment.zone, static_cast<std::int16_t>(moment.offset_minutes)};
}

// The date at the front of `text` in a digit form, and what follows it.
DateReading ReadDigitForm(std::string_view text, char separator) {
  text = Trim(text);
  if (IsMissing(text)) return {DateVerdict::kMissing, {}};
  Moment moment;
  if (!TakeDigitDate(text, separator, moment) || !ReadTimeAfterDate(text, moment)) {
    return {DateVerdict::kUnreadable, {}};
  }
  return Judge(moment);
}

// A month's English name or its first three letters, in any case: 1 to
// 12, or 0.
int MonthNumber(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  // ReadDayMonthDate passes exactly three characters, and no other length matches: "MAY" gives 5,
  // "June" gives 0.
  if (name.size() != 3) return 0;
  std::array<char, 3> lower{};
  for (std::size_t i = 0; i < 3; ++i) {
    // The cast to unsigned char matters: std::tolower is undefined for a negative char, which a
    // byte outside ASCII can be.
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (std::string_view(lower.data(), 3) == kMonths[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Which conversions a strftime-style format holds.
struct FormatParts {
  bool year = false;
  bool month = false;
  bool day = false;
  bool day_of_year = false;
  bool zone = false;
};

FormatParts SurveyFormat(std::string_view format) {
  FormatParts parts;
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') continue;
    // Stepping onto the character after the percent sign takes "%%" as a pair, so the Y of "%%Y"
    // is plain text and names no year.
    ++at;
    // Widths and the E and O modifiers stand between the percent sign and its letter: "%4Y" and
    // "%Ey" both count as a year.
    while (at < format.size() && (IsDigit(format[at]) || format[at] == 'E' || format[at] == 'O')) {
      ++at;
    }
    if (at == format.size()) break;
    switch (format[at]) {
      case 'Y':
      case 'y':
      case 'G':
        parts.year = true;
        break;
      case 'm':
      case 'b':
      case 'B':
      case 'h':
        parts.month = true;
        break;
      case 'd':
      case 'e':
        parts.day = true;
        break;
      case 'j':
        parts.day_of_year = true;
        break;
      case 'z':
        parts.zone = true;
        break;
      case 'F':
      case 'D':
      case 'x':
      case 'c':
        parts.year = parts.month = parts.day = true;
        break;
      default:
        break;
    }
  }
  return parts;
}

}  // namespace

PictureDate PictureDate::OfDay(int year, int month, int day) {
  PictureDate date;
  // The parts are ORed together unchecked, so they must be in range already, as Judge ensures
  // before it calls.
  date.key_ = static_cast<std::uint64_t>(year) << kYearShift |
              static_cast<std::uint64_t>(month) << kMonthShift |
              static_cast<std::uint64_t>(day) << kDayShift;
  return date;
}

PictureDate PictureDate::OfMoment(int year, int month, int day, int hour, int minute, int second) {
  PictureDate date = OfDay(year, month, day);
  // The flag bit makes the key of midnight differ from that of the same day without a time.
  // Seconds are not shifted and take the lowest bits.
  date.key_ |= std::uint64_t{1} << kTimeFlagShift | static_cast<std::uint64_t>(hour) << kHourShift |
               static_cast<std::uint64_t>(minute) << kMinuteShift |
               static_cast<std::uint64_t>(second);
  return date;
}

std::string DescribeDateProblem(DateVerdict verdict, std::string_view text, std::string_view form) {
  const std::string quoted = Quoted(text);
  switch (verdict) {
    case DateVerdict::kDated:
      return {};
    case DateVerdict::kMissing:
      return "no date";
    case DateVerdict::kUnreadable:
      // `form` is used for this verdict alone.
      return quoted + " is not a date in the form " + std::string(form);
    case DateVerdict::kImpossible:
      return quoted + " is no real date or time of day";
    case DateVerdict::kYearOutOfRange:
      return quoted + ": the year must be from 1 to 9999";
    case DateVerdict::kUnsetClock:
      return quoted + " is the date of a camera whose clock was not set";
  }
  return {};
}

DateReading ReadIsoDate(std::string_view text) { return ReadDigitForm(text, '-'); }

DateReading ReadExifDate(std::string_view text) { return ReadDigitForm(text, ':'); }

DateReading ReadDayMonthDate(std::string_view date, std::string_view time) {
  date = Trim(date);
  time = Trim(time);
  if (IsMissing(date)) return {DateVerdict::kMissing, {}};
  Moment moment;
  std::string_view rest = date;
  if (!TakeDigitDate(rest, '-', moment)) {
    // The failed attempt may have taken characters off `rest`, so the second form, such as
    // 5-May-2024, starts from the whole date.
    rest = date;
    // The second character decides how many digits the day has: "15-May-2024" takes two and
    // "5-May-2024" one.
    const bool two_digit_day = rest.size() > 1 && IsDigit(rest[1]);
    if (!TakeDigits(rest, two_digit_day ? 2 : 1, moment.day) || !TakeChar(rest, '-') ||
        rest.size() < 4) {
      return {DateVerdict::kUnreadable, {}};
    }
    // The check for four characters above makes this safe to cut: remove_prefix past the end of a
    // view is undefined. For "5-May-2024", "May" gives 5 and "-2024" is left for the year.
    moment.month = MonthNumber(rest.substr(0, 3));
    rest.remove_prefix(3);
    if (moment.month == 0 || !TakeChar(rest, '-') || !TakeDigits(rest, 4, moment.year)) {
      return {DateVerdict::kUnreadable, {}};
    }
  }
  // The date must be used up, because the time comes in its own argument; an empty time gives a
  // date without one.
  if (!rest.empty() || (!time.empty() && !ReadClock(time, moment))) {
    return {DateVerdict::kUnreadable, {}};
  }
  return Judge(moment);
}

void DateFormat::TextBuffer::Reset(std::string_view text) {
  // The library only reads: the bytes are never written through.
  char* begin = const_cast<char*>(text.data());
  // The stream reads the caller's bytes in place, so the text must outlive the reading.
  setg(begin, begin, begin + text.size());
}

std::size_t DateFormat::TextBuffer::consumed() const {
  return static_cast<std::size_t>(gptr() - eback());
}

DateFormat::DateFormat(std::string format) : DateFormat(std::move(format), true) {}

// The braced return builds the object in place, without a copy or move, and needs the two-argument
// constructor to stay non-explicit.
DateFormat DateFormat::LibraryOnly(std::string format) { return {std::move(format), false}; }

DateFormat::DateFormat(std::string format, bool by_hand) : format_(std::move(format)) {
  const FormatParts parts = SurveyFormat(format_);
  // A day of the year replaces month and day: "%Y %j" is accepted, while "%Y-%m" throws.
  if (!parts.year || !(parts.day_of_year || (parts.month && parts.day))) {
    throw UsageError("--date-format '" + format_ + "' does not name a year, a month and a day");
  }
  // The format must match to the letter; "%F" means the same but goes to the library.
  if (by_hand && format_ == "%Y-%m-%d") hand_form_ = HandForm::kDate;
  if (by_hand && format_ == "%Y-%m-%d %H:%M:%S") hand_form_ = HandForm::kDateAndTime;
  reads_zone_ = parts.zone;
}

DateReading DateFormat::Read(std::string_view text) {
  text = Trim(text);
  if (IsMissing(text)) return {DateVerdict::kMissing, {}};
  if (hand_form_ != HandForm::kNone) {
    // The hand reading takes only what the library would read alike, every
    // field in its range; anything else is the library's to judge.
    Moment moment;
    // `text` stays whole, since the library must read from the beginning when the hand reading
    // gives up.
    std::string_view rest = text;
    if (TakeDigitDate(rest, '-', moment) && moment.month >= 1 && moment.month <= 12 &&
        moment.day >= 1 && moment.day <= 31) {
      if (hand_form_ == HandForm::kDate) {
        // Once the date has matched, the answer is final and the library is not asked. A day such
        // as 2024-02-31 passes the range check above and is refused by Judge.
        if (!ReadTimeAfterDate(rest, moment)) return {DateVerdict::kUnreadable, {}};
        return Judge(moment);
      }
      if (TakeChar(rest, ' ') && TakeDigits(rest, 2, moment.hour) && TakeChar(rest, ':') &&
          TakeDigits(rest, 2, moment.minute) && TakeChar(rest, ':') &&
          TakeDigits(rest, 2, moment.second) && moment.hour <= 23 && moment.minute <= 59 &&
          moment.second <= 59) {
        moment.has_time = true;
        if (!TakeTimeEnding(rest, moment)) return {DateVerdict::kUnreadable, {}};
        return Judge(moment);
      }
    }
  }
  return ReadWithLibrary(text);
}

DateReading DateFormat::ReadWithLibrary(std::string_view text) {
  buffer_.Reset(text);
  // An earlier text may have left the stream at its end or failed, and every later read would fail
  // until the flags are cleared.
  stream_.clear();
  date::fields<std::chrono::seconds> fields{};
  std::chrono::minutes offset{};
  date::from_stream(stream_, format_.c_str(), fields, static_cast<std::string*>(nullptr), &offset);
  if (stream_.fail()) return {DateVerdict::kUnreadable, {}};
  Moment moment;
  // Set before the rest is read, so that a zone left over after the format's own part replaces
  // this one.
  if (reads_zone_) {
    moment.zone = WrittenZone::kOffset;
    moment.offset_minutes = static_cast<int>(offset.count());
  }
  moment.year = static_cast<int>(fields.ymd.year());
  moment.month = static_cast<int>(static_cast<unsigned>(fields.ymd.month()));
  moment.day = static_cast<int>(static_cast<unsigned>(fields.ymd.day()));
  // The buffer's position tells where the format stopped, even when the stream has reached its
  // end.
  const std::string_view rest = text.substr(buffer_.consumed());
  // A format that read a time leaves room for just a fraction and a zone; one that read only a
  // date may still be followed by a whole time of day.
  if (fields.has_tod) {
    moment.has_time = true;
    moment.hour = static_cast<int>(fields.tod.hours().count());
    moment.minute = static_cast<int>(fields.tod.minutes().count());
    moment.second = static_cast<int>(fields.tod.seconds().count());
    if (!TakeTimeEnding(rest, moment)) return {DateVerdict::kUnreadable, {}};
  } else if (!ReadTimeAfterDate(rest, moment)) {
    return {DateVerdict::kUnreadable, {}};
  }
  return Judge(moment);
}

}  // namespace quill
