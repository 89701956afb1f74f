#include "datelist/date_list_reader.h"

#include <array>
#include <chrono>
#include <cstring>
#include <optional>

#include "base/fatal_error.h"

namespace quill {
namespace {

constexpr std::string_view kHeaderZeros = " 000000 0000000 0000";
constexpr std::size_t kHeaderLength = kNameWidth + kHeaderZeros.size();
constexpr std::size_t kCountWidth = 3;
constexpr std::size_t kPeriodLineLength = 21;

// One integer field of a period line: where it stands, how wide it is, and
// what it holds, for messages.
struct PeriodField {
  std::size_t column;  // from 0
  std::size_t width;
  const char* what;
};

// (2(i4,2(1x,i2),1x)): start year, month, day, a blank, stop year, month, day.
constexpr std::array<PeriodField, 6> kPeriodFields = {{
    {0, 4, "start year"},
    {5, 2, "start month"},
    {8, 2, "start day"},
    {11, 4, "stop year"},
    {16, 2, "stop month"},
    {19, 2, "stop day"},
}};

// The lines of the file one after the other, each without its line end.
class DateListLines {
 public:
  DateListLines(std::string_view bytes, const std::string& file_name)
      : rest_(bytes), file_name_(file_name) {}

  // The next line; nothing at the end of the file.
  std::optional<std::string_view> Next() {
    if (rest_.empty()) return std::nullopt;
    ++number_;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  std::int64_t number() const { return number_; }

  [[noreturn]] void Fail(const std::string& what) const { FailOnLine(number_, what); }
  [[noreturn]] void FailOnLine(std::int64_t line, const std::string& what) const {
    throw FatalError(file_name_ + ", line " + std::to_string(line) + ": " + what);
  }

 private:
  std::string_view rest_;
  const std::string& file_name_;
  std::int64_t number_ = 0;
};

bool AllAsterisks(std::string_view field) {
  return field.find_first_not_of('*') == std::string_view::npos;
}

// An integer field as RenderIntegerField writes it: blanks, perhaps a minus
// sign, then digits up to the field's end. Nothing when it is not one.
std::optional<std::int32_t> IntegerOf(std::string_view field) {
  std::size_t at = field.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  const bool negative = field[at] == '-';
  if (negative) ++at;
  if (at == field.size()) return std::nullopt;
  std::int32_t value = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return std::nullopt;
    value = value * 10 + (field[at] - '0');  // at most 4 digits
  }
  return negative ? -value : value;
}

// A date as the date list holds it, checked or not.
struct ListDate {
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
};

ListDate StartOf(const OperatingPeriod& period) {
  return {period.start_year, period.start_month, period.start_day};
}
ListDate StopOf(const OperatingPeriod& period) {
  return {period.stop_year, period.stop_month, period.stop_day};
}

std::string TwoDigits(std::int32_t value) {
  std::string text = std::to_string(value);
  if (value >= 0 && value < 10) text.insert(0, 1, '0');
  return text;
}

std::string DateText(ListDate date) {
  std::string text = std::to_string(date.year);
  if (date.year >= 0 && date.year < 1000) text.insert(0, 4 - text.size(), '0');
  return text + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day);
}

// Whether the date is one of the Gregorian calendar, from year 1 on.
bool IsCalendarDate(ListDate date) {
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  return std::chrono::year_month_day(std::chrono::year(date.year),
                                     std::chrono::month(static_cast<unsigned>(date.month)),
                                     std::chrono::day(static_cast<unsigned>(date.day)))
      .ok();
}

// For comparing: a later date gives a larger key.
std::int64_t OrderKey(ListDate date) {
  return (std::int64_t{date.year} * 13 + date.month) * 32 + date.day;
}

// Refuses a period whose `later` date (what `later_what` says of it) lies
// before the `earlier` one.
void CheckOrder(const DateListLines& lines, ListDate earlier, const char* earlier_what,
                ListDate later, const char* later_what) {
  if (OrderKey(later) >= OrderKey(earlier)) return;
  lines.Fail(std::string("the period ") + later_what + " on " + DateText(later) + ", before " +
             earlier_what + " on " + DateText(earlier));
}

void CheckDate(const DateListLines& lines, const char* which, ListDate date) {
  if (IsCalendarDate(date)) return;
  std::string why;
  if (date.year < 1) {
    why = "the calendar begins with year 1";
  } else if (date.month < 1 || date.month > 12) {
    why = "there is no month " + std::to_string(date.month);
  } else {
    why = "that month has no day " + std::to_string(date.day);
  }
  lines.Fail(std::string("the ") + which + " date " + DateText(date) +
             " does not exist in the calendar: " + why);
}

LocationName ReadHeader(const DateListLines& lines, std::string_view line) {
  if (line.size() != kHeaderLength || line.substr(kNameWidth) != kHeaderZeros) {
    lines.Fail("a location's header was expected: its name in 25 bytes, then \"" +
               std::string(kHeaderZeros) + "\", 45 bytes in all; this line has " +
               std::to_string(line.size()) + " bytes" +
               (line.size() == kHeaderLength ? " and other bytes after the name" : ""));
  }
  LocationName name;
  std::memcpy(name.bytes.data(), line.data(), kNameWidth);
  return name;
}

std::size_t ReadCount(const DateListLines& lines, std::string_view line) {
  if (line.size() == kCountWidth && AllAsterisks(line)) {
    lines.Fail("the period count is asterisks: it was too large for its 3 columns");
  }
  const std::optional<std::int32_t> count =
      line.size() == kCountWidth ? IntegerOf(line) : std::nullopt;
  if (!count || *count < 0) {
    lines.Fail("a period count was expected: a number from 0 to 999, right-aligned in 3 columns");
  }
  return static_cast<std::size_t>(*count);
}

bool LooksLikePeriodLine(std::string_view line) {
  return line.size() == kPeriodLineLength && line[4] == ' ' && line[7] == ' ' && line[10] == ' ' &&
         line[15] == ' ' && line[18] == ' ';
}

OperatingPeriod ReadPeriod(const DateListLines& lines, std::string_view line) {
  if (!LooksLikePeriodLine(line)) {
    lines.Fail(
        "a period line was expected: start and stop date as \"yyyy mm dd yyyy mm dd\", "
        "21 columns; this line has " +
        std::to_string(line.size()) + " bytes");
  }
  std::array<std::int32_t, 6> values{};
  for (std::size_t i = 0; i < kPeriodFields.size(); ++i) {
    const PeriodField& field = kPeriodFields[i];
    const std::string_view text = line.substr(field.column, field.width);
    if (AllAsterisks(text)) {
      lines.Fail(std::string("the ") + field.what +
                 " is asterisks: the value was too wide for its " + std::to_string(field.width) +
                 " columns");
    }
    const std::optional<std::int32_t> value = IntegerOf(text);
    if (!value) {
      lines.Fail(std::string("the ") + field.what + " \"" + std::string(text) +
                 "\" is not a number right-aligned in its " + std::to_string(field.width) +
                 " columns");
    }
    values[i] = *value;
  }
  const OperatingPeriod period{values[0], values[1], values[2], values[3], values[4], values[5]};
  CheckDate(lines, "start", StartOf(period));
  CheckDate(lines, "stop", StopOf(period));
  CheckOrder(lines, StartOf(period), "it starts", StopOf(period), "stops");
  return period;
}

}  // namespace

DateList ReadDateList(std::string_view bytes, const std::string& file_name) {
  DateList list;
  DateListLines lines(bytes, file_name);
  std::int64_t count_at = 0;  // the line of the last count read
  while (const std::optional<std::string_view> header = lines.Next()) {
    if (count_at > 0 && LooksLikePeriodLine(*header)) {
      lines.Fail("a location's header was expected, but this is a period line beyond the " +
                 std::to_string(list.locations.back().period_count) + " that the count on line " +
                 std::to_string(count_at) + " gives");
    }
    DateListLocation location;
    location.name = ReadHeader(lines, *header);
    location.header_line = lines.number();
    const std::optional<std::string_view> count_line = lines.Next();
    if (!count_line) lines.Fail("the file ends after a location's header, before its period count");
    const std::size_t count = ReadCount(lines, *count_line);
    count_at = lines.number();
    location.first_period = list.periods.size();
    location.period_count = count;
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<std::string_view> line = lines.Next();
      const auto counted = [&] {
        return "the count on line " + std::to_string(count_at) + " gives " + std::to_string(count) +
               " periods";
      };
      if (!line)
        lines.FailOnLine(count_at, counted() + ", but the file ends after " + std::to_string(i));
      if (!LooksLikePeriodLine(*line)) {
        lines.Fail("a period line was expected, as " + counted() + " and " + std::to_string(i) +
                   " came before this line");
      }
      const OperatingPeriod period = ReadPeriod(lines, *line);
      if (i > 0) {
        CheckOrder(lines, StopOf(list.periods.back()), "the period on the line above stops",
                   StartOf(period), "starts");
      }
      list.periods.push_back(period);
    }
    list.locations.push_back(location);
  }
  return list;
}

}  // namespace quill
