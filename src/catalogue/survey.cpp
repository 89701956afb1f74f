#include "catalogue/survey.h"

#include <algorithm>
#include <limits>

#include "run/fatal_error.h"

namespace quill {
namespace {

[[noreturn]] void RejectTooManyPictures() {
  throw FatalError("AllPictures.txt holds more pictures than this program can count (2147483647)");
}

// CountSurveyRecord's work, in this file so that the survey's loop holds it
// whole.
[[gnu::always_inline]] inline void CountOneRecord(const CatalogueRecord& record,
                                                  SurveyState& state) {
  SurveyCounts& counts = state.counts;
  if (counts.pictures == std::numeric_limits<std::int32_t>::max()) RejectTooManyPictures();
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

}  // namespace

void CountSurveyRecord(const CatalogueRecord& record, SurveyState& state) {
  CountOneRecord(record, state);
}

void FinishSurvey(SurveyState& state) {
  if (state.current_run_length > state.counts.longest_run) {
    state.counts.longest_run = state.current_run_length;
  }
}

void SurveyCatalogue(CatalogueReader& catalogue, CatalogueRecord& record, SurveyState& state) {
  // Counted in a local copy, which the record's byte copies cannot alias.
  SurveyState counting = state;
  catalogue.ReadEverySurveyRecord(
      record, [&counting](const CatalogueRecord& read) { CountOneRecord(read, counting); });
  FinishSurvey(counting);
  state = counting;
}

}  // namespace quill
