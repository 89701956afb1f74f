#include "base/findday.h"

#include <cstddef>

namespace quill::findday_internal {

std::int32_t DayNumberPastDecember(std::int32_t base_year, std::int32_t year, std::int32_t month,
                                   std::int32_t day) {
  std::int64_t count = DaysInYears(base_year, std::int64_t{year} - 1);
  // Month 13 is January of the next year, month 25 January of the year
  // after, and so on: whole twelve-month spans count as whole years.
  const std::int64_t months_before = std::int64_t{month} - 1;
  const std::int64_t spans = months_before / 12;
  count += DaysInYears(year, year + spans - 1);
  const std::size_t row = IsLeapYear(year + spans) ? 1 : 0;
  count += kDaysBeforeMonth[row][static_cast<std::size_t>(months_before % 12)];
  return static_cast<std::int32_t>(count + day);
}

}  // namespace quill::findday_internal
