#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "quill/pictures/local_times.h"
#include "quill/pictures/picture_collection.h"
#include "quill/pictures/picture_date.h"
#include "quill/pictures/source_place.h"
#include "quill/system/progress.h"
#include "quill/tables/csv_reader.h"
#include "quill/tables/table_header.h"

namespace quill {

// How the rows of a table give their pictures' dates.
class RowDates {
 public:
  // One column in the fixed ISO form of ReadIsoDate.
  static RowDates InIsoForm(const TableHeader& header, std::string_view column);
  // One column in a strftime-style format, read by the date library.
  static RowDates InFormat(const TableHeader& header, std::string_view column, std::string format);
  // A DD-Mon-YYYY date and its time of day in two columns (ReadDayMonthDate).
  static RowDates InDayMonthForm(const TableHeader& header, std::string_view date_column,
                                 std::string_view time_column);

  DateReading Read(const CsvReader& row) const;
  // What Read read, for a message.
  std::string Text(const CsvReader& row) const;
  // "column DateTime", "columns Date and Time".
  const std::string& label() const { return label_; }
  std::string_view form() const;

 private:
  RowDates() = default;

  std::size_t column_ = 0;
  std::optional<std::size_t> time_column_;
  std::unique_ptr<DateFormat> format_;  // for InFormat
  std::string label_;
};

// The picture that each row of a table holds, besides its location: its
// name (from a column, or none) and its date.
class RowPictures {
 public:
  // `picture_column` empty: the pictures have no names in this table.
  // `utc_offset` is --utc-offset, the local time of the times written with
  // a zone (LocalTimes).
  RowPictures(const TableHeader& header, std::string_view picture_column, RowDates dates,
              std::optional<int> utc_offset);
  RowPictures(const RowPictures&) = delete;
  RowPictures& operator=(const RowPictures&) = delete;

  // Adds the picture of the row `reader` holds, found at `place`, at
  // `location`.
  void Add(const CsvReader& reader, const SourcePlace& place,
           PictureCollection::LocationId location, PictureCollection& collection);
  // The rows have all been added: warns, naming `table`, of times in UTC
  // that were taken as written.
  void WarnOfUtcTimes(std::string_view table) const;

 private:
  std::optional<std::size_t> picture_column_;
  std::string picture_label_;
  RowDates dates_;
  LocalTimes local_times_;
  PictureFields fields_;
};

// Calls `take` for every row of the table after its header, with its place
// for messages, passing over blank rows; the reading shows its progress.
// Returns the number of rows taken.
template <typename Take>
std::uint64_t ForEachRow(CsvReader& reader, Take&& take) {
  Progress progress("reading " + reader.name(), "rows");
  std::uint64_t rows = 0;
  while (reader.ReadRecord()) {
    if (reader.IsBlank()) continue;
    take(SourcePlace{reader.name(), reader.row_number()});
    ++rows;
    progress.Update(reader.row_number());
  }
  return rows;
}

}  // namespace quill
