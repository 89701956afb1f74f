#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "quill/pictures/picture_date.h"

namespace quill {

// A camera whose clock was reset, or a phone video among the photos, puts a
// picture years away from the others of its location, and with it the
// location's periods and the chart's span. Such a picture stays in the
// catalogue; its date is named, so that the camera's clock is checked.

// The most days a picture may lie from the nearest other picture of its
// location before its clock is in doubt.
inline constexpr std::int32_t kClockDoubtDays = 365;

// Why a picture's date says to check its camera's clock, as bits.
enum ClockDoubt : unsigned {
  kClockTrusted = 0,
  kFarFromOthers = 1U << 0U,  // more than kClockDoubtDays from every other picture of its location
  kAfterToday = 1U << 1U,     // after the day of the run
};

// The day number of `date`, in the calendar by which quillanderby counts
// the days of a gap (FINDDAY from 1 January of the year 1).
std::int32_t DayNumberOf(PictureDate date);
// The same for the day `year`-`month`-`day`.
std::int32_t DayNumberOf(std::int32_t year, std::int32_t month, std::int32_t day);

// The day of the run, in the system's local time.
PictureDate Today();

// Judges the picture at `at` among `days`, the day numbers of all the
// pictures of its location in ascending order. A location's only picture
// has no other to lie far from. `today` is a day number; 0 leaves
// kAfterToday out.
unsigned JudgeClock(std::span<const std::int32_t> days, std::size_t at, std::int32_t today);

// "more than 365 days from every other picture of its location, and after
// the day of this run (2026-12-19)", for a doubt that is not kClockTrusted.
std::string DescribeClockDoubt(unsigned doubt, PictureDate today);

}  // namespace quill
