/*
 * Turns dates into day numbers and judges by them whether a picture's date looks wrong beside its
 * location or the day of the run. JudgeClock returns the doubts as bits, and DescribeClockDoubt
 * joins the text of each bit that is set. Day numbers make a gap a plain subtraction, across
 * months and years.
 */
#include "quill/pictures/clock_check.h"

#include <ctime>

#include "base/findday.h"
#include "base/iso_date.h"

namespace quill {

std::int32_t DayNumberOf(std::int32_t year, std::int32_t month, std::int32_t day) {
  return FINDDAY(1, year, month, day);
}

std::int32_t DayNumberOf(PictureDate date) {
  return DayNumberOf(date.year(), date.month(), date.day());
}

PictureDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return PictureDate::OfDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

unsigned JudgeClock(std::span<const std::int32_t> days, std::size_t at, std::int32_t today) {
  unsigned doubt = kClockTrusted;
  const std::int32_t day = days[at];
  // In ascending `days` the nearest picture is a neighbour, so two differences are enough. Of 100,
  // 200 and 900 the last lies 700 days off and is doubted; exactly 365 would not be.
  const bool near_before = at > 0 && day - days[at - 1] <= kClockDoubtDays;
  const bool near_after = at + 1 < days.size() && days[at + 1] - day <= kClockDoubtDays;
  if (days.size() > 1 && !near_before && !near_after) doubt |= kFarFromOthers;
  if (today != 0 && day > today) doubt |= kAfterToday;
  return doubt;
}

std::string DescribeClockDoubt(unsigned doubt, PictureDate today) {
  std::string text;
  if ((doubt & kFarFromOthers) != 0) {
    text += "more than " + std::to_string(kClockDoubtDays) +
            " days from every other picture of its location";
  }
  if ((doubt & kAfterToday) != 0) {
    if (!text.empty()) text += ", and ";
    text += "after the day of this run (" + IsoDate(today.year(), today.month(), today.day()) + ")";
  }
  return text;
}

}  // namespace quill
