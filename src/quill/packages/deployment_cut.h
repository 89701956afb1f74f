#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "catalogue/picture_table.h"
#include "dates/cut_periods.h"

namespace quill {

// A day of the calendar as the cut sees it: its date and its day number
// (FINDDAY from the year 1, so that every date of the years 1 to 9999 has
// one above 0; a gap, a difference of two day numbers, is the same from any
// base year). Its gap is not set.
PictureRow DeploymentDay(int year, int month, int day);

// Where the media table holds a media's timestamp: the place of the field's
// bytes, counted from the table's first byte. Places order media as the
// table does.
struct TimestampPlace {
  std::uint64_t begin = 0;
  std::uint32_t size = 0;
};

// The days that a deployment's media were taken on, each with the first
// and last instant of its media and where the table holds the timestamp of
// the media that comes first in it at each of the two (so that the
// timestamps can be written as the table writes them), each day kept a few
// times at most: a day
// like the one before is not added again, and the days are put in order,
// each once, whenever they have doubled since, so that they take little
// room however many media a deployment has, in whatever order.
class MediaDays {
 public:
  struct Day {
    PictureRow row;
    std::int64_t first_instant = 0;
    std::int64_t last_instant = 0;
    TimestampPlace first_timestamp{};
    TimestampPlace last_timestamp{};

    // Takes in the media of `other`: the first and last instant of both,
    // each with the timestamp that comes first in the table.
    void Join(const Day& other) {
      if (other.first_instant < first_instant ||
          (other.first_instant == first_instant &&
           other.first_timestamp.begin < first_timestamp.begin)) {
        first_instant = other.first_instant;
        first_timestamp = other.first_timestamp;
      }
      if (other.last_instant > last_instant ||
          (other.last_instant == last_instant &&
           other.last_timestamp.begin < last_timestamp.begin)) {
        last_instant = other.last_instant;
        last_timestamp = other.last_timestamp;
      }
    }
  };

  void Add(const PictureRow& day, std::int64_t instant, const TimestampPlace& place = {}) {
    const Day media{day, instant, instant, place, place};
    if (!days_.empty() && days_.back().row.day_number == day.day_number) {
      days_.back().Join(media);
      return;
    }
    days_.push_back(media);
    if (days_.size() >= 2 * ordered_ + kSlack) Order();
  }
  // Puts the days in ascending order, each once.
  void Order();
  const std::vector<Day>& days() const { return days_; }
  bool empty() const { return days_.empty(); }

 private:
  static constexpr std::size_t kSlack = 64;
  std::vector<Day> days_;
  std::size_t ordered_ = 0;  // the days there were when they were last put in order
};

// One part of a deployment: the day numbers of its first and last media,
// their instants, and where the table holds their timestamps (of the media
// that comes first in the table where several share an instant); whether
// it starts at its first media rather than at the deployment's start, and
// ends at its last media rather than at the deployment's end, and the
// instants at which it starts and ends so.
struct DeploymentPart {
  std::int32_t first_day = 0;
  std::int32_t last_day = 0;
  std::int64_t first_instant = 0;
  std::int64_t last_instant = 0;
  TimestampPlace first_timestamp{};
  TimestampPlace last_timestamp{};
  bool starts_at_media = false;
  bool ends_at_media = false;
  std::int64_t start_instant = 0;
  std::int64_t end_instant = 0;
};

// A deployment's own start and end: their days and their instants.
struct DeploymentBounds {
  PictureRow start;
  PictureRow end;
  std::int64_t start_instant = 0;
  std::int64_t end_instant = 0;
};

// How a deployment is cut into the parts in which its camera worked.
struct DeploymentCut {
  std::vector<DeploymentPart> parts;  // in order; none for a deployment without media
  // The first part starts at the first media, not at the deployment's
  // start, which lies more than the threshold before it; `head_days` is
  // the days between the two. Likewise the last part ends at the last
  // media, `tail_days` before the deployment's end.
  bool head_moved = false;
  bool tail_moved = false;
  std::int32_t head_days = 0;
  std::int32_t tail_days = 0;
  // The first part starts at the first media, which was taken before the
  // deployment's start; the last part ends at the last media, taken after
  // its end. So a part's bounds always hold its media.
  bool start_widened = false;
  bool end_widened = false;
  // Days counted with both ends, in day numbers: from the date the
  // deployment starts to the date it ends, its bounds widened to its media;
  // and the days of its parts, each from the date its part starts to the
  // date it ends. A deployment without media counts as operating
  // throughout.
  std::int64_t deployed_days = 0;
  std::int64_t operating_days = 0;
};

// Cuts one deployment, within `bounds`, by the days of its media, exactly
// as `quill periods` cuts a location of its own: its media's days in date
// order with their gaps (MeasureLocationGaps), cut wherever a gap is
// greater than `threshold` (CutPeriods). The deployment's start and end are
// the first and last points of its record: where the gap from the start to
// the first media, or from the last media to the end, is one that would cut
// between two pictures (CutsBefore), the first part starts at the first
// media, or the last ends at the last media. Where the first media was
// taken before the start, or the last after the end, the first part starts
// or the last ends at it all the same. `media_days` is put in order. One
// DeploymentCut, one PeriodList and one vector of rows serve every
// deployment in turn.
void CutDeployment(const DeploymentBounds& bounds, MediaDays& media_days, std::int32_t threshold,
                   std::vector<PictureRow>& rows, PeriodList& periods, DeploymentCut& cut);

// The part of `cut` that holds the media of the day numbered `day`: the
// last part whose first day is not after it (the first part for a day
// before every part).
std::size_t PartOfDay(const DeploymentCut& cut, std::int32_t day);

}  // namespace quill
