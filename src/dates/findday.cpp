#include "dates/findday.h"

#include <array>
#include <cstddef>

namespace quill {
namespace {

// Days before the first of month m + 1 (m = 0 to 12), for common and leap years.
constexpr std::array<std::array<std::int64_t, 13>, 2> kDaysBeforeMonth = {{
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
}};

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Days in the whole years first, first + 1, ..., last (none when last < first).
std::int64_t DaysInYears(std::int64_t first, std::int64_t last) {
  if (last < first) return 0;
  const std::int64_t leap_years = FloorDivide(last, 4) - FloorDivide(first - 1, 4);
  return (last - first + 1) * 365 + leap_years;
}

bool IsLeap(std::int64_t year) { return year % 4 == 0; }

}  // namespace

bool IsLeapYear(std::int32_t year) { return IsLeap(year); }

std::int32_t FINDDAY(std::int32_t base_year, std::int32_t year, std::int32_t month,
                     std::int32_t day) {
  std::int64_t count = DaysInYears(base_year, std::int64_t{year} - 1);
  if (month > 1) {
    // Month 13 is January of the next year, month 25 January of the year
    // after, and so on: whole twelve-month spans count as whole years.
    const std::int64_t months_before = std::int64_t{month} - 1;
    const std::int64_t spans = months_before / 12;
    count += DaysInYears(year, year + spans - 1);
    const std::size_t row = IsLeap(year + spans) ? 1 : 0;
    count += kDaysBeforeMonth[row][static_cast<std::size_t>(months_before % 12)];
  }
  return static_cast<std::int32_t>(count + day);
}

}  // namespace quill
