#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/catalogue_format.h"
#include "dates/cut_periods.h"

namespace quill {

// The date list: its file name and its layout. For each location a header
// line (its name in the catalogue's kNameWidth bytes, then kHeaderZeros), a
// count line (the number of periods, right-aligned in kCountWidth columns)
// and one period line per period (the fields of kPeriodFields, blanks
// between them); every line ends with CR LF. The writer and the reader both
// take the layout from here.
inline constexpr const char* kDateListFileName = "DateList.txt";

inline constexpr std::string_view kHeaderZeros = " 000000 0000000 0000";
inline constexpr std::size_t kHeaderLength = kNameWidth + kHeaderZeros.size();
inline constexpr std::size_t kCountWidth = 3;
inline constexpr std::size_t kPeriodLineLength = 21;
inline constexpr std::string_view kDateListLineEnd = "\r\n";

// One integer field of a period line: where it stands, how wide it is,
// which value of the period it holds, and what that is, for messages.
struct PeriodField {
  std::size_t column;  // from 0
  std::size_t width;
  std::int32_t OperatingPeriod::*value;
  const char* what;
};

// (2(i4,2(1x,i2),1x)): start year, month, day, a blank, stop year, month,
// day; a blank between every two fields and none after the last.
inline constexpr std::array<PeriodField, 6> kPeriodFields = {{
    {0, 4, &OperatingPeriod::start_year, "start year"},
    {5, 2, &OperatingPeriod::start_month, "start month"},
    {8, 2, &OperatingPeriod::start_day, "start day"},
    {11, 4, &OperatingPeriod::stop_year, "stop year"},
    {16, 2, &OperatingPeriod::stop_month, "stop month"},
    {19, 2, &OperatingPeriod::stop_day, "stop day"},
}};

}  // namespace quill
