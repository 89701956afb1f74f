#include "catalogue/survey.h"

#include <algorithm>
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
  counts.base_year = std::min(counts.base_year, record.year);
  // Without branches: in a shuffled catalogue whether a name repeats the one
  // before is a coin toss. A repeated name extends the run; another name
  // starts a run of 1 and puts the run it ends into the longest run.
  const std::int32_t repeated = record.name == state.previous_name ? 1 : 0;
  const std::int32_t run = state.current_run_length;
  counts.location_runs += 1 - repeated;
  counts.longest_run = std::max(counts.longest_run, run * (1 - repeated));
  state.current_run_length = run * repeated + 1;
  state.previous_name = record.name;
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
