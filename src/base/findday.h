#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quill {

// Whether `year` is a leap year: every year divisible by 4, with no century
// rule (1900 is one, -4 is one, -3 is not).
constexpr bool IsLeapYear(std::int64_t year) { return year % 4 == 0; }

namespace findday_internal {

// Days before the first of month m + 1 (m = 0 to 11), for common and leap years.
inline constexpr std::array<std::array<std::int32_t, 12>, 2> kDaysBeforeMonth = {{
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
}};

// Whole years first to last, none when last < first, and the leap years
// among them (IsLeapYear's multiples of 4, counted as floor(last / 4) -
// floor((first - 1) / 4), a shift being a floor division on every value). Branch-free: in a
// shuffled catalogue, whether a date lies in the base year is a coin toss.
inline std::int64_t DaysInYears(std::int64_t first, std::int64_t last) {
  const std::int64_t days = (last - first + 1) * 365 + ((last >> 2) - ((first - 1) >> 2));
  return days & -static_cast<std::int64_t>(last >= first);
}

// FINDDAY for a month of 13 or more.
std::int32_t DayNumberPastDecember(std::int32_t base_year, std::int32_t year, std::int32_t month,
                                   std::int32_t day);

}  // namespace findday_internal

// The day number of a date: days from 1 January of `base_year`, that day
// being 1. Whole years from the base year up to the year before the date's
// count 365 or 366; months before the date's month take their lengths from
// the row of the date's own year, and a month past 12 runs on into the
// following years; the day is added unchecked. O(1) for any input; inline,
// since filing calls it once per picture.
inline std::int32_t FINDDAY(std::int32_t base_year, std::int32_t year, std::int32_t month,
                            std::int32_t day) {
  using namespace findday_internal;
  if (month > 12) return DayNumberPastDecember(base_year, year, month, day);
  // Months before January add nothing, like January itself.
  const std::size_t months_before = month > 1 ? static_cast<std::size_t>(month) - 1 : 0;
  const std::size_t row = IsLeapYear(year) ? 1 : 0;
  const std::int64_t count =
      DaysInYears(base_year, std::int64_t{year} - 1) + kDaysBeforeMonth[row][months_before];
  return static_cast<std::int32_t>(count + day);
}

}  // namespace quill
