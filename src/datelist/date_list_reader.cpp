/*
 * Turns the bytes of a date list into locations and one shared list of periods, of which each
 * location holds a first index and a count. ReadDateList takes a header, a count and that many
 * period lines from DateListLines and hands each line to a helper that checks and converts it. The
 * first fault throws a FatalError, so a list that is returned has passed every check. Fail names
 * the line taken last, so a line must be checked before the next one is taken.
 */
#include "datelist/date_list_reader.h"

#include <chrono>
#include <cstring>
#include <optional>

#include "base/fatal_error.h"
#include "base/iso_date.h"
#include "datelist/date_list_format.h"
#include "datelist/integer_field.h"

namespace quill {
namespace {

// The lines of the file one after the other, each without its line end.
class DateListLines {
 public:
  // Neither the bytes nor the file name is copied, so both must outlive this object and the lines
  // it hands out.
  DateListLines(std::string_view bytes, const std::string& file_name)
      : rest_(bytes), file_name_(file_name) {}

  // The next line; nothing at the end of the file.
  std::optional<std::string_view> Next() {
    // The end is not counted as a line: after it, Fail still names the last real line.
    if (rest_.empty()) return std::nullopt;
    ++number_;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    // A line feed at the very end leaves nothing behind it, so no empty last line is handed out; a
    // last line without one is still read.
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

// True for an empty field too, so callers pass only fields whose width is already settled.
bool AllAsterisks(std::string_view field) {
  return field.find_first_not_of('*') == std::string_view::npos;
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

std::string DateText(ListDate date) { return IsoDate(date.year, date.month, date.day); }

// Whether the date is one of the Gregorian calendar, from year 1 on.
bool IsCalendarDate(ListDate date) {
  // The year is tested here because chrono also accepts year 0 and earlier. The lower bounds come
  // before the casts, which would make a negative number huge. ok() then knows the month's length:
  // 2024-02-29 passes, 2023-02-29 does not.
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  return std::chrono::year_month_day(std::chrono::year(date.year),
                                     std::chrono::month(static_cast<unsigned>(date.month)),
                                     std::chrono::day(static_cast<unsigned>(date.day)))
      .ok();
}

// For comparing: a later date gives a larger key.
std::int64_t OrderKey(ListDate date) {
  // 13 and 32 exceed the largest month and day, so a smaller unit never outweighs a larger one:
  // 1999-12-31 gives 831999 and 2000-01-01 gives 832033.
  return (std::int64_t{date.year} * 13 + date.month) * 32 + date.day;
}

// Refuses a period whose `later` date (what `later_what` says of it) lies
// before the `earlier` one.
void CheckOrder(const DateListLines& lines, ListDate earlier, const char* earlier_what,
                ListDate later, const char* later_what) {
  // Equal dates pass, so a period may last a single day.
  if (OrderKey(later) >= OrderKey(earlier)) return;
  lines.Fail(std::string("the period ") + later_what + " on " + DateText(later) + ", before " +
             earlier_what + " on " + DateText(earlier));
}

void CheckDate(const DateListLines& lines, const char* which, ListDate date) {
  if (IsCalendarDate(date)) return;
  std::string why;
  // Tested in the order of IsCalendarDate, so the last branch is reached only with a good year and
  // month.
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

NameField ReadHeader(const DateListLines& lines, std::string_view line) {
  // The length is tested first, as substr would throw its own exception on a line shorter than the
  // name.
  if (line.size() != kHeaderLength || line.substr(kNameWidth) != kHeaderZeros) {
    lines.Fail("a location's header was expected: its name in 25 bytes, then \"" +
               std::string(kHeaderZeros) + "\", 45 bytes in all; this line has " +
               std::to_string(line.size()) + " bytes" +
               (line.size() == kHeaderLength ? " and other bytes after the name" : ""));
  }
  NameField name;
  std::memcpy(name.bytes.data(), line.data(), kNameWidth);
  return name;
}

std::size_t ReadCount(const DateListLines& lines, std::string_view line) {
  // Told apart from other bad counts so that the message can name the overflow.
  if (line.size() == kCountWidth && AllAsterisks(line)) {
    lines.Fail("the period count is asterisks: it was too large for its 3 columns");
  }
  const std::optional<std::int32_t> count =
      line.size() == kCountWidth ? ReadIntegerField(line) : std::nullopt;
  // A negative number must stop here, since the cast below would make it a huge count. Zero
  // passes: a location may have no periods.
  if (!count || *count < 0) {
    lines.Fail("a period count was expected: a number from 0 to 999, right-aligned in 3 columns");
  }
  return static_cast<std::size_t>(*count);
}

// The right length, and a blank between every two fields.
bool LooksLikePeriodLine(std::string_view line) {
  // This keeps the indexing below inside the line. The blanks looked for are at 4, 7, 10, 15 and
  // 18; what the fields hold is left to ReadPeriod.
  if (line.size() != kPeriodLineLength) return false;
  for (std::size_t i = 1; i < kPeriodFields.size(); ++i) {
    if (line[kPeriodFields[i].column - 1] != ' ') return false;
  }
  return true;
}

OperatingPeriod ReadPeriod(const DateListLines& lines, std::string_view line) {
  if (!LooksLikePeriodLine(line)) {
    lines.Fail(
        "a period line was expected: start and stop date as \"yyyy mm dd yyyy mm dd\", "
        "21 columns; this line has " +
        std::to_string(line.size()) + " bytes");
  }
  OperatingPeriod period;
  for (const PeriodField& field : kPeriodFields) {
    const std::string_view text = line.substr(field.column, field.width);
    if (AllAsterisks(text)) {
      lines.Fail(std::string("the ") + field.what +
                 " is asterisks: the value was too wide for its " + std::to_string(field.width) +
                 " columns");
    }
    const std::optional<std::int32_t> value = ReadIntegerField(text);
    if (!value) {
      lines.Fail(std::string("the ") + field.what + " \"" + std::string(text) +
                 "\" is not a number right-aligned in its " + std::to_string(field.width) +
                 " columns");
    }
    // The member pointer in the table picks the target, so one loop fills all six values.
    period.*field.value = *value;
  }
  CheckDate(lines, "start", StartOf(period));
  CheckDate(lines, "stop", StopOf(period));
  // Compared only once both dates are known to exist.
  CheckOrder(lines, StartOf(period), "it starts", StopOf(period), "stops");
  return period;
}

}  // namespace

DateList ReadDateList(std::string_view bytes, const std::string& file_name) {
  DateList list;
  DateListLines lines(bytes, file_name);
  std::int64_t count_at = 0;  // the line of the last count read
  while (const std::optional<std::string_view> header = lines.Next()) {
    // A count that is too small shows up here: with a count of 2 and three period lines, the third
    // is taken as a header. A count_at above 0 also means that a location is already stored, so
    // back() is valid.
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
    // Locations with 2 and 3 periods get first indexes 0 and 2.
    location.first_period = list.periods.size();
    location.period_count = count;
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<std::string_view> line = lines.Next();
      const auto counted = [&] {
        return "the count on line " + std::to_string(count_at) + " gives " + std::to_string(count) +
               " periods";
      };
      // The count's line is named, as there is no line left to blame.
      if (!line)
        lines.FailOnLine(count_at, counted() + ", but the file ends after " + std::to_string(i));
      // Tested before ReadPeriod, which would refuse the line as well but could not mention the
      // count.
      if (!LooksLikePeriodLine(*line)) {
        lines.Fail("a period line was expected, as " + counted() + " and " + std::to_string(i) +
                   " came before this line");
      }
      const OperatingPeriod period = ReadPeriod(lines, *line);
      // The list is shared, so without this test a location's first period would be compared with
      // the last one of the location before. A period may start on the day the previous one stops.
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
