#include "quill/packages/deployment_cut.h"

#include <algorithm>

#include "dates/measure_gaps.h"
#include "quill/pictures/clock_check.h"

namespace quill {
namespace {

// Days from `first` to `last`, both counted.
std::int64_t DaysFromTo(std::int32_t first, std::int32_t last) {
  return std::int64_t{last} - first + 1;
}

}  // namespace

PictureRow DeploymentDay(int year, int month, int day) {
  PictureRow row;
  row.year = static_cast<std::int16_t>(year);
  row.month = static_cast<std::int8_t>(month);
  row.day = static_cast<std::int8_t>(day);
  row.day_number = DayNumberOf(year, month, day);
  return row;
}

void MediaDays::Order() {
  std::sort(days_.begin(), days_.end(),
            [](const Day& a, const Day& b) { return a.row.day_number < b.row.day_number; });
  std::size_t kept = 0;
  for (const Day& day : days_) {
    if (kept > 0 && days_[kept - 1].row.day_number == day.row.day_number) {
      days_[kept - 1].Join(day);
    } else {
      days_[kept++] = day;
    }
  }
  days_.resize(kept);
  ordered_ = kept;
}

void CutDeployment(const DeploymentBounds& bounds, MediaDays& media_days, std::int32_t threshold,
                   std::vector<PictureRow>& rows, PeriodList& periods, DeploymentCut& cut) {
  const PictureRow& start = bounds.start;
  const PictureRow& end = bounds.end;
  cut.parts.clear();
  cut.head_moved = cut.tail_moved = false;
  cut.head_days = cut.tail_days = 0;
  cut.start_widened = cut.end_widened = false;
  cut.deployed_days = DaysFromTo(start.day_number, end.day_number);
  cut.operating_days = cut.deployed_days;
  if (media_days.empty()) return;

  media_days.Order();
  const std::vector<MediaDays::Day>& days = media_days.days();
  rows.clear();
  for (const MediaDays::Day& day : days) rows.push_back(day.row);
  MeasureLocationGaps(rows);
  CutPeriods(rows, threshold, periods);
  std::size_t day = 0;  // of `days`, in the part at hand
  for (const OperatingPeriod& period : periods.periods) {
    MediaDays::Day media = days[day];  // the part's media, all its days joined
    const std::int32_t last_day = DayNumberOf(period.stop_year, period.stop_month, period.stop_day);
    for (; day < days.size() && days[day].row.day_number <= last_day; ++day) media.Join(days[day]);
    cut.parts.push_back({DayNumberOf(period.start_year, period.start_month, period.start_day),
                         last_day, media.first_instant, media.last_instant, media.first_timestamp,
                         media.last_timestamp});
  }

  // The start and the end against the media, by the rule between two
  // pictures. A media taken before the start comes first all the same (its
  // gap from the start is below 0, and never cuts), as one after the end
  // comes last.
  PictureRow first = rows.front();
  first.gap = MeasureGap(start.day_number, first.day_number);
  PictureRow after_last = end;
  after_last.gap = MeasureGap(rows.back().day_number, end.day_number);
  cut.head_moved = CutsBefore(first, threshold);
  cut.tail_moved = CutsBefore(after_last, threshold);
  if (cut.head_moved) cut.head_days = first.gap;
  if (cut.tail_moved) cut.tail_days = after_last.gap;
  cut.start_widened = cut.parts.front().first_instant < bounds.start_instant;
  cut.end_widened = cut.parts.back().last_instant > bounds.end_instant;

  // The first part starts at the deployment's start unless it moved or
  // widened to the first media; likewise the last part's end. Every other
  // bound of a part is its media's. The deployment spans its own bounds and
  // its parts'.
  const bool keeps_start = !cut.head_moved && !cut.start_widened;
  const bool keeps_end = !cut.tail_moved && !cut.end_widened;
  std::int32_t first_day = 0;  // of the first part as it starts, and of the last as it ends
  std::int32_t last_day = 0;
  cut.operating_days = 0;
  for (std::size_t i = 0; i < cut.parts.size(); ++i) {
    DeploymentPart& part = cut.parts[i];
    part.starts_at_media = i > 0 || !keeps_start;
    part.ends_at_media = i + 1 < cut.parts.size() || !keeps_end;
    part.start_instant = part.starts_at_media ? part.first_instant : bounds.start_instant;
    part.end_instant = part.ends_at_media ? part.last_instant : bounds.end_instant;
    const std::int32_t from = part.starts_at_media ? part.first_day : start.day_number;
    const std::int32_t to = part.ends_at_media ? part.last_day : end.day_number;
    if (i == 0) first_day = from;
    last_day = to;
    cut.operating_days += DaysFromTo(from, to);
  }
  cut.deployed_days =
      DaysFromTo(std::min(start.day_number, first_day), std::max(end.day_number, last_day));
}

std::size_t PartOfDay(const DeploymentCut& cut, std::int32_t day) {
  const auto after = std::upper_bound(
      cut.parts.begin(), cut.parts.end(), day,
      [](std::int32_t value, const DeploymentPart& part) { return value < part.first_day; });
  return after == cut.parts.begin() ? 0 : static_cast<std::size_t>(after - cut.parts.begin()) - 1;
}

}  // namespace quill
