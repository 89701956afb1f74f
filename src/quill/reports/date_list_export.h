#pragma once

#include <functional>
#include <string>

#include "datelist/date_list_reader.h"
#include "quill/tables/csv_writer.h"

namespace quill {

// The tables `quill export` makes of a date list.
enum class ExportFormat {
  kCttable,  // camtrapR's camera-trap table: setup, retrieval and problem dates
  kGaps,     // one row per gap between two periods
  kCamop,    // the daily operation matrix: 1, 0 or NA for every day
  kPeriods,  // one row per period
};

// How the matrix of kCamop counts a location's first and last day.
enum class CamopEnds {
  kWhole,  // 1, as every other day of a period: the date list's days, both ends counted
  kHalf,   // 0.5, as camtrapR's cameraOperation counts the setup and retrieval days of
           // dates without times, taking both at noon
};

// Where the export tells of what it leaves out or what a reader of the table
// must know (a message for standard error, without the "quill: ").
using ExportWarning = std::function<void(const std::string&)>;

// Writes `list` as the table of `format`, header row first, each location
// under its shown name and every date as yyyy-mm-dd. `file_name` names the
// date list in warnings; `ends` serves kCamop only.
void WriteExport(ExportFormat format, const DateList& list, const std::string& file_name,
                 CsvWriter& csv, const ExportWarning& warn, CamopEnds ends = CamopEnds::kWhole);

}  // namespace quill
