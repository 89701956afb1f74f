#pragma once

#include <date/date.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_record.h"
#include "datelist/date_list_reader.h"

namespace quill {

// A stretch of whole days, both ends included.
struct DayRange {
  date::sys_days first;
  date::sys_days last;

  std::int64_t Days() const { return (last - first).count() + 1; }
};

// A location's name as quill shows and exports it: its 25 bytes without the
// blanks that pad them on the right. Blanks on the left stay.
std::string_view UnpaddedName(const NameField& name);

// The days of a location's periods, in date-list order.
std::vector<DayRange> PeriodDays(std::span<const OperatingPeriod> periods);

// The gaps between successive periods: the days after one period's stop up
// to the day before the next one's start. Two periods that meet, or share
// their last and first day, have no gap between them.
std::vector<DayRange> GapDays(std::span<const DayRange> periods);

// The days from the first period's start to the last one's stop, of one
// location or of the whole list; false when there is no period.
bool SpanOfPeriods(std::span<const OperatingPeriod> periods, DayRange& span);
bool SpanOfDateList(const DateList& list, DayRange& span);

// "yyyy-mm-dd" (base/iso_date.h), appended. The year has four digits:
// every date of a date list lies in the years 1 to 9999.
void AppendIsoDate(date::sys_days day, std::string& text);
std::string IsoDate(date::sys_days day);

}  // namespace quill
