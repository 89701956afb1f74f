/*
 * Writes a date list as one of four CSV tables, going through the locations in list order and
 * working on the day ranges of date_list_days. The two tables with a row per range share one
 * writer. The camera-trap table and the daily matrix need a pass over the locations before their
 * header, because its width depends on all of them. Notes for the user go through the warning
 * callback: the camera-trap table drops a location that it names there, while the matrix still
 * writes its row.
 */
#include "quill/reports/date_list_export.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "quill/reports/date_list_days.h"

namespace quill {
namespace {

std::string DoubleQuoted(std::string_view name) {
  std::string text(1, '"');
  text += name;
  text += '"';
  return text;
}

std::string LocationOnLine(const std::string& file_name, const DateListLocation& location) {
  return file_name + ", line " + std::to_string(location.header_line) + ": location " +
         DoubleQuoted(UnpaddedName(location.name));
}

void WriteHeader(CsvWriter& csv, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) csv.Field(name);
  csv.EndRow();
}

// `gaps` chooses between a location's periods and the stretches between them; the row layout is
// the same, so the caller writes the header that tells the two apart. A location with nothing to
// show gives no row.
void WriteRanges(const DateList& list, bool gaps, CsvWriter& csv) {
  std::string text;
  for (const DateListLocation& location : list.locations) {
    const std::vector<DayRange> periods = PeriodDays(list.PeriodsOf(location));
    const std::vector<DayRange> ranges = gaps ? GapDays(periods) : periods;
    for (const DayRange& range : ranges) {
      csv.Field(UnpaddedName(location.name));
      csv.Field(IsoDate(range.first));
      csv.Field(IsoDate(range.last));
      csv.Field(std::to_string(range.Days()));
      csv.EndRow();
    }
  }
}

// The locations that go into the camera-trap table, with their gaps; a
// warning for each one left out.
struct CttableRow {
  // Points into the date list, which must stay alive and unchanged while the rows are in use.
  const DateListLocation* location;
  DayRange span;
  std::vector<DayRange> gaps;
};

std::vector<CttableRow> CttableRows(const DateList& list, const std::string& file_name,
                                    const ExportWarning& warn) {
  std::vector<CttableRow> rows;
  for (const DateListLocation& location : list.locations) {
    const std::vector<DayRange> periods = PeriodDays(list.PeriodsOf(location));
    const std::string where = LocationOnLine(file_name, location);
    // This test has to come first, since front() and back() below need at least one period. Each
    // test ends in `continue`, so a location gets one warning at most, for the first reason that
    // applies.
    if (periods.empty()) {
      warn(where + " is left out of the table: it has no period");
      continue;
    }
    // Relies on the periods being in order: the first start and the last stop then bound the whole
    // record.
    const DayRange span{periods.front().first, periods.back().last};
    if (span.first == span.last) {
      warn(where + " is left out of the table: its whole record is one day, " +
           IsoDate(span.first) + ", and camtrapR refuses a setup on the day of the retrieval");
      continue;
    }
    if (UnpaddedName(location.name).find("__") != std::string_view::npos) {
      warn(where +
           " is left out of the table: its name holds \"__\", which camtrapR refuses in a "
           "station's name");
      continue;
    }
    rows.push_back(CttableRow{&location, span, GapDays(periods)});
  }
  return rows;
}

void WriteCttable(const DateList& list, const std::string& file_name, CsvWriter& csv,
                  const ExportWarning& warn) {
  const std::vector<CttableRow> rows = CttableRows(list, file_name, warn);
  std::size_t problems = 0;
  // The location with the most gaps sets the number of column pairs, which is why all rows are
  // gathered before the header is written.
  for (const CttableRow& row : rows) problems = std::max(problems, row.gaps.size());
  // When no row is left, each location has already had its own warning or the list is empty, so
  // this one is not given.
  if (problems == 0 && !rows.empty()) {
    warn("no location in " + file_name +
         " has a gap: the Problem columns are empty, so cameraOperation needs "
         "hasProblems = FALSE");
  }
  // One pair of Problem columns at least, so that the table has the same shape
  // whatever the gaps.
  const std::size_t columns = std::max<std::size_t>(problems, 1);
  csv.Field("Station");
  csv.Field("Setup_date");
  csv.Field("Retrieval_date");
  // Locations with 3, 1 and 0 gaps give the pairs Problem1 to Problem3, so each row has 3 + 2 * 3
  // = 9 fields.
  for (std::size_t k = 1; k <= columns; ++k) {
    csv.Field("Problem" + std::to_string(k) + "_from");
    csv.Field("Problem" + std::to_string(k) + "_to");
  }
  csv.EndRow();
  for (const CttableRow& row : rows) {
    csv.Field(UnpaddedName(row.location->name));
    csv.Field(IsoDate(row.span.first));
    csv.Field(IsoDate(row.span.last));
    // Each row fills all the pairs, with empty fields once its gaps run out, so that it stays as
    // wide as the header. With three pairs, a location with one gap writes two dates and four
    // empty fields.
    for (std::size_t k = 0; k < columns; ++k) {
      csv.Field(k < row.gaps.size() ? IsoDate(row.gaps[k].first) : std::string());
      csv.Field(k < row.gaps.size() ? IsoDate(row.gaps[k].last) : std::string());
    }
    csv.EndRow();
  }
}

// One location's cells of the matrix, for every day of `whole`.
void WriteCamopCells(const std::vector<DayRange>& periods, const DayRange& whole, CamopEnds ends,
                     CsvWriter& csv) {
  std::size_t next = 0;  // the first period that does not end before the day
  // Days and periods both run forward, so `next` never has to go back; this needs the periods in
  // order. Periods on days 1 to 3 and 6 to 7 in a matrix of days 1 to 8 give 1 1 1 0 0 1 1 NA, and
  // with kHalf 0.5 1 1 0 0 1 0.5 NA.
  for (date::sys_days day = whole.first; day <= whole.last; day += date::days(1)) {
    while (next < periods.size() && periods[next].last < day) ++next;
    // NA means outside the location's own record, while 0 is kept for a gap inside it. The test
    // for no periods must stand first, as it guards front() and back().
    if (periods.empty() || day < periods.front().first || day > periods.back().last) {
      csv.Field("NA");
    } else if (ends == CamopEnds::kHalf &&
               (day == periods.front().first || day == periods.back().last)) {
      // Only the outer ends of the whole record count as half; the days on either side of a gap
      // stay 1.
      csv.Field("0.5");
    } else {
      csv.Field(next < periods.size() && periods[next].first <= day ? "1" : "0");
    }
  }
}

void WriteCamop(const DateList& list, const std::string& file_name, CamopEnds ends, CsvWriter& csv,
                const ExportWarning& warn) {
  DayRange whole;
  // Without a period in the whole list `whole` is not filled in, and any_period then limits the
  // header and each row to the name column.
  const bool any_period = SpanOfDateList(list, whole);
  std::string date;
  csv.Field("location");
  // Steps through the same days as WriteCamopCells, so each date stands above its cells; a change
  // to one loop must be made in the other.
  for (date::sys_days day = whole.first; any_period && day <= whole.last; day += date::days(1)) {
    date.clear();
    AppendIsoDate(day, date);
    csv.Field(date);
  }
  csv.EndRow();
  for (const DateListLocation& location : list.locations) {
    const std::vector<DayRange> periods = PeriodDays(list.PeriodsOf(location));
    // A location without periods passes this test unwarned and gets a row of NA.
    if (ends == CamopEnds::kHalf && !periods.empty() &&
        periods.front().first == periods.back().last) {
      warn(LocationOnLine(file_name, location) + ": its whole record is one day, " +
           IsoDate(periods.front().first) +
           ", which is both its setup and its retrieval day and is written as 0.5; camtrapR "
           "refuses such a station");
    }
    csv.Field(UnpaddedName(location.name));
    if (any_period) WriteCamopCells(periods, whole, ends, csv);
    csv.EndRow();
  }
}

}  // namespace

void WriteExport(ExportFormat format, const DateList& list, const std::string& file_name,
                 CsvWriter& csv, const ExportWarning& warn, CamopEnds ends) {
  // The two range tables have fixed headers, written here; the other two build their own, since
  // those depend on the data.
  switch (format) {
    case ExportFormat::kCttable:
      WriteCttable(list, file_name, csv, warn);
      return;
    case ExportFormat::kGaps:
      WriteHeader(csv, {"location", "first_day", "last_day", "days"});
      WriteRanges(list, true, csv);
      return;
    case ExportFormat::kCamop:
      WriteCamop(list, file_name, ends, csv, warn);
      return;
    case ExportFormat::kPeriods:
      WriteHeader(csv, {"location", "start", "stop", "days"});
      WriteRanges(list, false, csv);
      return;
  }
}

}  // namespace quill
