#pragma once

#include <cstdint>
#include <span>

#include "catalogue/catalogue_reader.h"
#include "catalogue/catalogue_record.h"
#include "catalogue/location_table.h"
#include "catalogue/picture_table.h"
#include "catalogue/survey.h"

namespace quill {

// What the filing pass makes of the catalogue: its locations in order of
// first occurrence, and the rows of each.
struct CatalogueTables {
  LocationTable locations;
  PictureTable pictures;
};

// Lays the tables out for the catalogue as the survey found it: the
// survey's names, taken out of `survey`, in their order, and one block of
// rows for each, as many as the survey counted of that name. The survey's
// location runs and longest run are only counts to show.
void SizeTables(SurveyState& survey, CatalogueTables& tables);

// Reads the catalogue to its end and files every picture under its location,
// locations in order of first occurrence, each location's rows in catalogue
// order, every row with its DayNumber from FINDDAY(base_year, ...). A record
// whose year is below the base year (the catalogue changed after the survey)
// is filed as a row of zeros. Each picture goes straight into its row of the
// layout that SizeTables made; a catalogue that changed after the survey (a
// new name, names met in another order, more pictures of a name) is filed
// whole all the same, the tables growing with what is filed. On the way,
// filing notes which locations stand in date order, with their gaps.
void FilePictures(CatalogueReader& catalogue, CatalogueRecord& record, std::int32_t base_year,
                  CatalogueTables& tables);

// The in-memory half of the filing pass, for records already read.
void FileRecords(std::span<const CatalogueRecord> records, std::int32_t base_year,
                 CatalogueTables& tables);

}  // namespace quill
