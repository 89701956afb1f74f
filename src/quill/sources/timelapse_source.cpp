#include "quill/pictures/catalogue_names.h"
#include "quill/sources/catalogue_sources.h"
#include "quill/sources/table_pictures.h"
#include "quill/tables/table_file.h"

namespace quill {
namespace {

// The columns of a Timelapse export: the file, the folder it lies in below
// the image set's root (separated by \ in exports made on Windows), and its
// date: DateTime (YYYY-MM-DD hh:mm:ss) in current exports, Date (DD-Mon-YYYY)
// and Time in older ones, whose DateTime holds the time in UTC.
constexpr const char* kFileColumn = "File";
constexpr const char* kPathColumn = "RelativePath";
constexpr const char* kDateTimeColumn = "DateTime";
constexpr const char* kDateColumn = "Date";
constexpr const char* kTimeColumn = "Time";

// The folder at `level` (1: the first) of a relative path whose folders are
// separated by / or \; empty when it has fewer.
std::string_view FolderAtLevel(std::string_view path, int level) {
  int at_level = 0;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find_first_of("/\\", begin);
    if (end == std::string_view::npos) end = path.size();
    if (end > begin && ++at_level == level) return path.substr(begin, end - begin);
    begin = end + 1;
  }
  return {};
}

RowDates TimelapseDates(const SourceOptions& options, const TableHeader& header) {
  const std::string column = options.date_column.empty() ? kDateTimeColumn : options.date_column;
  if (!options.date_format.empty()) return RowDates::InFormat(header, column, options.date_format);
  if (options.date_column.empty() && header.Has(kDateColumn) && header.Has(kTimeColumn)) {
    return RowDates::InDayMonthForm(header, kDateColumn, kTimeColumn);
  }
  return RowDates::InIsoForm(header, column);
}

}  // namespace

SourceFindings ReadTimelapse(const SourceOptions& options, PictureCollection& collection) {
  const std::string path_column =
      options.location_column.empty() ? kPathColumn : options.location_column;
  const std::string file_column =
      options.picture_column.empty() ? kFileColumn : options.picture_column;

  TableFile file(options.path);
  CsvReader reader(file, options.path, options.delimiter);
  const TableHeader header(reader);
  const std::size_t path = header.Find(path_column);
  RowPictures pictures(header, file_column, TimelapseDates(options, header), options.utc_offset);
  const std::string path_label = ColumnLabel(path_column);
  SourceFindings findings;
  findings.where = options.path;
  findings.found = ForEachRow(reader, [&](const SourcePlace& place) {
    const std::string_view relative_path = reader.Field(path);
    const std::string_view folder = FolderAtLevel(relative_path, options.location_level);
    if (folder.empty()) {
      collection.AddUnplaced(place, path_label,
                             Quoted(relative_path) + " has no folder at level " +
                                 std::to_string(options.location_level) + " (--location-level)");
      return;
    }
    pictures.Add(reader, place, collection.AddLocation(folder, place, path_label), collection);
  });
  pictures.WarnOfUtcTimes(reader.name());
  return findings;
}

}  // namespace quill
