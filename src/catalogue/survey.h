#pragma once

#include <cstdint>

#include "catalogue/catalogue_reader.h"
#include "catalogue/catalogue_record.h"
#include "catalogue/location_table.h"

namespace quill {

// The counts of the first reading. Location runs, pictures and longest run
// are shown to the user; the BaseYear anchors every day number.
struct SurveyCounts {
  std::int32_t location_runs = 0;
  std::int32_t pictures = 0;
  std::int32_t longest_run = 0;
  // 3000 is kept as the program has always had it; it must not be "fixed".
  std::int32_t base_year = 3000;
};

// The counts together with the working state of the pass.
struct SurveyState {
  SurveyCounts counts;
  std::int32_t current_run_length = 1;
  NameField previous_name = NameField::Blank();
  // Every name met, in order of first occurrence, with its pictures as its
  // picture count: the layout of the tables, if the catalogue stays as it
  // is until the filing pass.
  LocationTable locations;
  // The entry of the name of the last record, and the pictures before the
  // run of records of that name that it ends.
  std::uint32_t counted_location = kNoLocation;
  std::int32_t counted_from = 0;
};

// Reads the catalogue from its current place to its end, counting runs of
// equal names (the first record is compared with a name of 25 blanks),
// pictures, the longest run and the smallest year, and the pictures of
// every name. A name is looked up only where a run of records of one name
// begins, so that a catalogue grouped by location costs no more than its
// locations.
void SurveyCatalogue(CatalogueReader& catalogue, CatalogueRecord& record, SurveyState& state);

// Takes the run still open at the end of the catalogue into the longest run
// and into the pictures of its name.
void FinishSurvey(SurveyState& state);

}  // namespace quill
