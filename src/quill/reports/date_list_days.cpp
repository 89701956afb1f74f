/*
 * Turns the year, month and day fields of a date list's periods into day ranges that can be
 * compared and subtracted, and writes such days back as text. GapDays and the span functions go by
 * position alone: they take the periods to be in ascending order and do not sort them. Nothing is
 * kept between calls.
 */
#include "quill/reports/date_list_days.h"

#include <algorithm>

#include "base/iso_date.h"

namespace quill {
namespace {

date::sys_days DayOf(std::int32_t year, std::int32_t month, std::int32_t day) {
  return date::sys_days(date::year(year) / date::month(static_cast<unsigned>(month)) /
                        date::day(static_cast<unsigned>(day)));
}

}  // namespace

// The result is a view of the field's own bytes, so it must not outlive `name`.
std::string_view UnpaddedName(const NameField& name) {
  std::string_view text(name.bytes.data(), name.bytes.size());
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::vector<DayRange> PeriodDays(std::span<const OperatingPeriod> periods) {
  std::vector<DayRange> days;
  days.reserve(periods.size());
  for (const OperatingPeriod& period : periods) {
    days.push_back({DayOf(period.start_year, period.start_month, period.start_day),
                    DayOf(period.stop_year, period.stop_month, period.stop_day)});
  }
  return days;
}

std::vector<DayRange> GapDays(std::span<const DayRange> periods) {
  std::vector<DayRange> gaps;
  // Starting at 1 keeps i - 1 in range; with no period or a single one the loop does not run.
  for (std::size_t i = 1; i < periods.size(); ++i) {
    // A stop on the 10th and a start on the 15th give the 11th to the 14th. A start on the 11th
    // gives the 11th to the 10th, a reversed range that the test below drops.
    const DayRange gap{periods[i - 1].last + date::days(1), periods[i].first - date::days(1)};
    if (gap.first <= gap.last) gaps.push_back(gap);
  }
  return gaps;
}

bool SpanOfPeriods(std::span<const OperatingPeriod> periods, DayRange& span) {
  if (periods.empty()) return false;
  const OperatingPeriod& first = periods.front();
  const OperatingPeriod& last = periods.back();
  span = {DayOf(first.start_year, first.start_month, first.start_day),
          DayOf(last.stop_year, last.stop_month, last.stop_day)};
  return true;
}

bool SpanOfDateList(const DateList& list, DayRange& span) {
  bool found = false;
  for (const DateListLocation& location : list.locations) {
    DayRange own;
    if (!SpanOfPeriods(list.PeriodsOf(location), own)) continue;
    // The first location with periods sets `span` outright, because until then it holds whatever
    // the caller passed in.
    span = found ? DayRange{std::min(span.first, own.first), std::max(span.last, own.last)} : own;
    found = true;
  }
  return found;
}

void AppendIsoDate(date::sys_days day, std::string& text) {
  const date::year_month_day date(day);
  AppendIsoDate(static_cast<int>(date.year()),
                static_cast<int>(static_cast<unsigned>(date.month())),
                static_cast<int>(static_cast<unsigned>(date.day())), text);
}

std::string IsoDate(date::sys_days day) {
  std::string text;
  AppendIsoDate(day, text);
  return text;
}

}  // namespace quill
