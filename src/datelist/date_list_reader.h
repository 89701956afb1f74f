#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_record.h"
#include "dates/cut_periods.h"

namespace quill {

// One location's block of a date list.
struct DateListLocation {
  NameField name;                // the 25 bytes of its header, padding blanks included
  std::int64_t header_line = 0;  // the line of its header, from 1
  std::size_t first_period = 0;  // where its periods begin in DateList::periods
  std::size_t period_count = 0;  // 0 for a location with no picture of a year above 0
};

// A date list as read: the locations in file order, and every period of them
// in one table.
struct DateList {
  std::vector<DateListLocation> locations;
  std::vector<OperatingPeriod> periods;

  std::span<const OperatingPeriod> PeriodsOf(const DateListLocation& location) const {
    return std::span<const OperatingPeriod>(periods).subspan(location.first_period,
                                                             location.period_count);
  }
};

// Reads the bytes of a date list as the date list writer writes them, in the
// layout of date_list_format.h: for each location a header, a count and that
// many period lines (`yyyy mm dd yyyy mm dd`). Lines end with CR LF; a line
// that ends with LF alone, as an editor may have saved it, and a last line
// without its end read the same. Every date must be one of the Gregorian calendar from year 1 on,
// a period's stop must not lie before its start, and a period must not start
// before the previous one of its location stops (it may start on that day).
//
// Anything else ends the reading with FatalError "`file_name`, line N: ...":
// a line that does not fit the layout, a count that does not match the
// period lines that follow it, a field of asterisks (a value that did not fit
// its columns when the list was written), a date that does not exist.
DateList ReadDateList(std::string_view bytes, const std::string& file_name);

}  // namespace quill
