/*
 * Turns the rows of a table into pictures of a collection. One of three factories makes a
 * RowDates, fixing the columns and the form of the date; RowPictures takes it over and, for each
 * row, reads the date, passes it through the local times and adds the picture. Add and
 * WarnOfUtcTimes share those local times, so the warning belongs after the last row.
 */
#include "quill/sources/table_pictures.h"

#include <utility>

namespace quill {

RowDates RowDates::InIsoForm(const TableHeader& header, std::string_view column) {
  RowDates dates;
  dates.column_ = header.Find(column);
  dates.label_ = ColumnLabel(column);
  return dates;
}

RowDates RowDates::InFormat(const TableHeader& header, std::string_view column,
                            std::string format) {
  RowDates dates = InIsoForm(header, column);
  dates.format_ = std::make_unique<DateFormat>(std::move(format));
  return dates;
}

RowDates RowDates::InDayMonthForm(const TableHeader& header, std::string_view date_column,
                                  std::string_view time_column) {
  RowDates dates;
  dates.column_ = header.Find(date_column);
  dates.time_column_ = header.Find(time_column);
  dates.label_ = "columns " + std::string(date_column) + " and " + std::string(time_column);
  return dates;
}

// The factories set a format or a time column, never both, and neither for the ISO form, so these
// tests tell the three forms apart. The method form makes the same choice and must stay in step.
DateReading RowDates::Read(const CsvReader& row) const {
  if (format_) return format_->Read(row.Field(column_));
  if (time_column_) return ReadDayMonthDate(row.Field(column_), row.Field(*time_column_));
  return ReadIsoDate(row.Field(column_));
}

std::string RowDates::Text(const CsvReader& row) const {
  std::string text(row.Field(column_));
  if (time_column_) {
    text += ' ';
    text += row.Field(*time_column_);
  }
  return text;
}

std::string_view RowDates::form() const {
  if (format_) return format_->format();
  return time_column_ ? kDayMonthForm : kIsoForm;
}

RowPictures::RowPictures(const TableHeader& header, std::string_view picture_column, RowDates dates,
                         std::optional<int> utc_offset)
    : dates_(std::move(dates)), local_times_(utc_offset) {
  if (!picture_column.empty()) {
    picture_column_ = header.Find(picture_column);
    picture_label_ = ColumnLabel(picture_column);
  }
  fields_.picture = picture_label_;
  // Taken from dates_, since the parameter has been moved from by now.
  fields_.date = dates_.label();
  fields_.date_form = dates_.form();
}

void RowPictures::Add(const CsvReader& reader, const SourcePlace& place,
                      PictureCollection::LocationId location, PictureCollection& collection) {
  const std::string_view picture = picture_column_ ? reader.Field(*picture_column_) : "";
  const DateReading reading = local_times_.Take(dates_.Read(reader));
  // Only a reading that is not kDated brings along the text of its date columns; a dated one
  // passes an empty text.
  if (reading.verdict == DateVerdict::kDated) {
    collection.AddPicture(location, picture, {}, reading, place, fields_);
  } else {
    collection.AddPicture(location, picture, dates_.Text(reader), reading, place, fields_);
  }
}

void RowPictures::WarnOfUtcTimes(std::string_view table) const {
  local_times_.WarnOfUtcTimes(table);
}

}  // namespace quill
