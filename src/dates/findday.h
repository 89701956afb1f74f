#pragma once

#include <cstdint>

namespace quill {

// Whether `year` is a leap year: every year divisible by 4, with no century
// rule (1900 is one, -4 is one, -3 is not).
bool IsLeapYear(std::int32_t year);

// The day number of a date: days from 1 January of `base_year`, that day
// being 1. Whole years from the base year up to the year before the date's
// count 365 or 366; months before the date's month take their lengths from
// the row of the date's own year, and a month past 12 runs on into the
// following years; the day is added unchecked. O(1) for any input.
std::int32_t FINDDAY(std::int32_t base_year, std::int32_t year, std::int32_t month,
                     std::int32_t day);

}  // namespace quill
