#include "catalogue/survey.h"

#include <algorithm>
#include <limits>

#include "base/picture_limit.h"

namespace quill {
namespace {

// A run of records of one name begins with `name`: the run before it, of
// `run_pictures` pictures, is counted for its entry. Returns the entry of
// `name`.
[[gnu::noinline]] std::uint32_t StartLocationRun(LocationTable& locations,
                                                 std::uint32_t counted_location,
                                                 std::int32_t run_pictures, const NameField& name) {
  if (counted_location != kNoLocation) locations[counted_location].picture_count += run_pictures;
  return locations.FindOrAdd(name);
}

// One record's share of the survey, on the counts' parts, so that the
// survey's loop can hold them in scalar locals, which stay in registers for
// the whole pass.
[[gnu::always_inline]] inline void CountOne(const CatalogueRecord& record, std::int32_t& pictures,
                                            std::int32_t& location_runs, std::int32_t& longest_run,
                                            std::int32_t& base_year, std::int32_t& run,
                                            NameField& previous_name, LocationTable& locations,
                                            std::uint32_t& counted_location,
                                            std::int32_t& counted_from) {
  if (static_cast<std::size_t>(pictures) == kMostPictures) RejectTooManyPictures();
  ++pictures;
  base_year = std::min(base_year, record.year);
  // Without branches: in a shuffled catalogue whether a name repeats the one
  // before is a coin toss. A repeated name extends the run; another name
  // starts a run of 1 and puts the run it ends into the longest run.
  const std::int32_t repeated = record.name == previous_name ? 1 : 0;
  location_runs += 1 - repeated;
  longest_run = std::max(longest_run, run * (1 - repeated));
  run = run * repeated + 1;
  // The pictures of each name: unlike the runs above, the first record
  // always begins a run of its name, blank or not. A repeated name is the
  // one before already.
  if (repeated == 0 || counted_location == kNoLocation) {
    previous_name.CopyFrom(record.name);
    counted_location =
        StartLocationRun(locations, counted_location, pictures - 1 - counted_from, record.name);
    counted_from = pictures - 1;
  }
}

}  // namespace

void FinishSurvey(SurveyState& state) {
  if (state.current_run_length > state.counts.longest_run) {
    state.counts.longest_run = state.current_run_length;
  }
  if (state.counted_location != kNoLocation) {
    state.locations[state.counted_location].picture_count +=
        state.counts.pictures - state.counted_from;
    state.counted_from = state.counts.pictures;
  }
}

void SurveyCatalogue(CatalogueReader& catalogue, CatalogueRecord& record, SurveyState& state) {
  std::int32_t pictures = state.counts.pictures;
  std::int32_t location_runs = state.counts.location_runs;
  std::int32_t longest_run = state.counts.longest_run;
  std::int32_t base_year = state.counts.base_year;
  std::int32_t run = state.current_run_length;
  NameField previous_name = state.previous_name;
  std::uint32_t counted_location = state.counted_location;
  std::int32_t counted_from = state.counted_from;
  catalogue.ReadEverySurveyRecord(record, [&](const CatalogueRecord& read) {
    CountOne(read, pictures, location_runs, longest_run, base_year, run, previous_name,
             state.locations, counted_location, counted_from);
  });
  state.counts.pictures = pictures;
  state.counts.location_runs = location_runs;
  state.counts.longest_run = longest_run;
  state.counts.base_year = base_year;
  state.current_run_length = run;
  state.previous_name = previous_name;
  state.counted_location = counted_location;
  state.counted_from = counted_from;
  FinishSurvey(state);
}

}  // namespace quill
