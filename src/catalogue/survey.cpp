#include "catalogue/survey.h"

#include <limits>

#include "run/fatal_error.h"

namespace quill {

void CountSurveyRecord(const CatalogueRecord& record, SurveyState& state) {
  SurveyCounts& counts = state.counts;
  if (counts.pictures == std::numeric_limits<std::int32_t>::max()) {
    throw FatalError(
        "AllPictures.txt holds more pictures than this program can count (2147483647)");
  }
  ++counts.pictures;
  if (record.year < counts.base_year) counts.base_year = record.year;
  if (record.name == state.previous_name) {
    ++state.current_run_length;
    return;
  }
  ++counts.location_runs;
  state.previous_name = record.name;
  if (state.current_run_length > counts.longest_run) counts.longest_run = state.current_run_length;
  state.current_run_length = 1;
}

void FinishSurvey(SurveyState& state) {
  if (state.current_run_length > state.counts.longest_run) {
    state.counts.longest_run = state.current_run_length;
  }
}

void SurveyCatalogue(CatalogueReader& catalogue, CatalogueRecord& record, SurveyState& state) {
  while (catalogue.ReadSurveyRecord(record)) CountSurveyRecord(record, state);
  FinishSurvey(state);
}

}  // namespace quill
