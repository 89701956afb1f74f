#pragma once

#include <string>

#include "datelist/date_list_reader.h"
#include "quill/reports/picture_days.h"

namespace quill {

// The chart's name in the date list's folder, where no other is given.
inline constexpr const char* kChartFileName = "DateList.svg";

// Draws the date list as a self-contained SVG document (no fonts, scripts or
// links from outside), for a reader who did not make it: a title, `title`
// (the survey's folder) with the span of the dates; a legend of the marks;
// one row per location in date-list order, labelled with its name; a time
// axis with months and years, and with days where the span is about three
// months or less; a bar for each period with a tooltip (<title>) that gives
// its location, dates and days; each gap left empty and labelled with its
// days where the label fits; and, with `pictures`, a thin strip under the
// bars with the pictures per day. The time scale is a whole number of
// pixels per day, so that every day has the same width.
std::string DrawDateListChart(const DateList& list, const std::string& title,
                              const PictureDays* pictures);

}  // namespace quill
