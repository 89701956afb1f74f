#pragma once

#include <cstdint>

#include "catalogue/catalogue_reader.h"
#include "catalogue/catalogue_record.h"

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
  LocationName previous_name = LocationName::Blank();
};

// Reads the catalogue from its current place to its end, counting runs of
// equal names (the first record is compared with a name of 25 blanks),
// pictures, the longest run and the smallest year.
void SurveyCatalogue(CatalogueReader& catalogue, CatalogueRecord& record, SurveyState& state);

// Takes the run still open at the end of the catalogue into the longest run.
void FinishSurvey(SurveyState& state);

}  // namespace quill
