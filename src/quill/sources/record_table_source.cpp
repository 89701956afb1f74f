/*
 * Reads a table with one picture per row, either camtrapR's record table or one whose columns the
 * options name. Column names and date format are settled first and matched to the header before
 * the row loop starts. Each row then adds its location and files its picture under the ID that
 * this returns.
 */
#include "quill/sources/catalogue_sources.h"
#include "quill/sources/table_pictures.h"
#include "quill/tables/table_file.h"

namespace quill {
namespace {

// camtrapR's record tables: the station, the image's file name and its
// date and time as recordTable writes them.
constexpr const char* kStationColumn = "Station";
constexpr const char* kFileNameColumn = "FileName";
constexpr const char* kDateTimeColumn = "DateTimeOriginal";
// Has the time of day as well, as in 2024-05-03 14:07:00, while the default for other tables below
// is the date alone.
constexpr const char* kCamtraprDateFormat = "%Y-%m-%d %H:%M:%S";
constexpr const char* kDateFormat = "%Y-%m-%d";

// An empty string counts as not given.
std::string Or(const std::string& given, const char* otherwise) {
  return given.empty() ? otherwise : given;
}

}  // namespace

SourceFindings ReadRecordTable(const SourceOptions& options, bool camtrapr,
                               PictureCollection& collection) {
  // Only camtrapR tables have column names to fall back on. For other tables an empty option is
  // passed on as it is, and the date format alone has a default.
  const std::string location_column =
      camtrapr ? Or(options.location_column, kStationColumn) : options.location_column;
  const std::string picture_column =
      camtrapr ? Or(options.picture_column, kFileNameColumn) : options.picture_column;
  const std::string date_column =
      camtrapr ? Or(options.date_column, kDateTimeColumn) : options.date_column;
  std::string format = Or(options.date_format, camtrapr ? kCamtraprDateFormat : kDateFormat);

  TableFile file(options.path);
  CsvReader reader(file, options.path, options.delimiter);
  const TableHeader header(reader);
  const std::size_t location = header.Find(location_column);
  RowPictures pictures(header, picture_column,
                       RowDates::InFormat(header, date_column, std::move(format)),
                       options.utc_offset);
  const std::string location_label = ColumnLabel(location_column);
  SourceFindings findings;
  findings.where = options.path;
  findings.found = ForEachRow(reader, [&](const SourcePlace& place) {
    const auto id = collection.AddLocation(reader.Field(location), place, location_label);
    pictures.Add(reader, place, id, collection);
  });
  // Comes after the loop, once `pictures` has been given every row.
  pictures.WarnOfUtcTimes(reader.name());
  return findings;
}

}  // namespace quill
