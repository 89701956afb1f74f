#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/catalogue_reader.h"
#include "catalogue/catalogue_record.h"
#include "catalogue/location_table.h"
#include "catalogue/picture_table.h"
#include "catalogue/survey.h"

namespace quill {

// A picture as the filing pass meets it, before the pictures are grouped by
// location: its location's entry number and its date.
struct FiledPicture {
  std::uint32_t location = 0;
  std::int16_t year = 0;
  std::int8_t month = 0;
  std::int8_t day = 0;
};

// The two tables and the pictures of the filing pass on their way into them.
// As long as the catalogue is grouped (every picture belongs to the newest
// location), rows go straight into the picture table in catalogue order,
// which is already the table's order. The first picture of an earlier
// location moves the rows filed so far into `filed`; from then on every
// picture waits there until GroupFiledPictures puts the rows in place.
struct Tables {
  LocationTable locations;
  PictureTable pictures;
  std::vector<FiledPicture> filed;
  bool filing_in_place = true;
  // Whether the rows of the newest location filed in place stand in order
  // so far; noted in the picture table once the location is complete.
  bool newest_in_order = true;
  // The month of the row last filed in place, with the day number of its
  // day 0: consecutive pictures of a grouped catalogue mostly share their
  // month, and a date's day number is its month's day 0 plus its day.
  struct MonthStart {
    std::int32_t base_year = 0;
    std::int16_t year = 0;
    std::int8_t month = INT8_MIN;  // no month yet: a catalogue month is -9 at the least
    std::int32_t day_zero = 0;
  } last_month;
};

// Makes room for as many pictures as the survey counted. The survey's
// location runs and longest run are only counts to show: a catalogue can hold
// more pictures of one location than its longest run, or more locations than
// runs, and it can change before the filing pass, so the tables grow with
// what is filed.
void SizeTables(const SurveyCounts& counts, Tables& tables);

// Reads the catalogue to its end and files every picture under its location,
// locations in order of first occurrence, each location's rows in catalogue
// order, every row with its DayNumber from FINDDAY(base_year, ...). A record
// whose year is below the base year (the catalogue changed after the survey)
// is filed as a row of zeros.
void FilePictures(CatalogueReader& catalogue, CatalogueRecord& record, std::int32_t base_year,
                  Tables& tables);

// The in-memory half of the filing pass, for one record.
void FileRecord(const CatalogueRecord& record, std::int32_t base_year, Tables& tables,
                std::uint32_t& previous_location);
// Groups the filed pictures by location, with their day numbers.
void GroupFiledPictures(std::int32_t base_year, Tables& tables);

}  // namespace quill
