/*
 * Takes one catalogue through its stages in a fixed order, with everything they share kept in a
 * single RunContext. The catalogue is read twice: a survey finds the counts that the tables are
 * sized by, then, after a rewind, the pictures are filed into those tables. Both kinds of run then
 * order the rows and measure the gaps; one goes on to cut periods and write them to the date list,
 * the other hands the rows to a callback. A catalogue that cannot be opened travels up as false or
 * an empty result until a caller returns it or turns it into a FatalError.
 */
#include "run/run_stages.h"

#include <new>
#include <string>

#include "base/fatal_error.h"
#include "base/folder.h"
#include "catalogue/catalogue_format.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/filing.h"
#include "catalogue/survey.h"
#include "datelist/date_list_writer.h"
#include "dates/cut_periods.h"
#include "dates/gap_threshold.h"
#include "dates/measure_gaps.h"
#include "dates/order_pictures.h"
#include "run/run_context.h"

namespace quill {
namespace {

// Runs `stage`; running out of memory there ends the run with a FatalError
// that names what the memory was wanted for.
template <typename Stage>
void RunNeedingMemoryFor(const char* what, Stage&& stage) {
  try {
    stage();
  } catch (const std::bad_alloc&) {
    // Joining this text allocates as well; if that fails, the new bad_alloc leaves this handler
    // and the entry points report kOutOfMemoryDiagnostic instead.
    throw FatalError(std::string("not enough memory for ") + what);
  }
}

constexpr const char* kTables = "the tables of this catalogue";

// Opens the catalogue, surveys it and rewinds it; false, having read
// nothing, when it cannot be opened.
bool OpenAndSurvey(Folder& folder, RunContext& context) {
  context.catalogue = OpenCatalogue(folder);
  if (!context.catalogue) return false;
  SurveyCatalogue(*context.catalogue, context.record, context.survey);
  context.catalogue->RewindCatalogue();
  return true;
}

void SizeTablesOf(RunContext& context) {
  RunNeedingMemoryFor(kTables, [&] { SizeTables(context.survey, context.tables); });
}

// Files every picture and closes the catalogue.
void FileAndClose(RunContext& context) {
  RunNeedingMemoryFor(kTables, [&] {
    // The base year comes from the survey, so filing cannot begin before that pass has gone
    // through the catalogue.
    FilePictures(*context.catalogue, context.record, context.survey.counts.base_year,
                 context.tables);
  });
  context.catalogue->CloseCatalogue();
  context.catalogue.reset();
}

void OrderAndMeasure(RunContext& context) {
  RunNeedingMemoryFor("the working space of ordering the pictures",
                      [&] { OrderPictures(context.tables.pictures); });
  MeasureGaps(context.tables.pictures);
}

std::optional<RunSummary> CutCatalogueIntoDateList(Folder& folder, GapThresholdSource& source) {
  RunContext context;
  if (!OpenAndSurvey(folder, context)) return std::nullopt;
  source.NoteSurveyCounts(context.survey.counts);
  SizeTablesOf(context);
  // Asked before the date list is created: a source that throws here ends the run with no date
  // list begun.
  context.gap_threshold = source.ChooseGapThreshold();
  FileAndClose(context);

  context.date_list = CreateDateList(folder);
  OrderAndMeasure(context);
  RunSummary summary;
  summary.locations = context.tables.locations.size();
  for (std::size_t location = 0; location < summary.locations; ++location) {
    context.date_list->WriteLocationHeader(context.tables.locations[location].name);
    const auto rows = context.tables.pictures.RowsOf(location);
    // One period_list serves the locations in turn, so its block is written and its periods are
    // counted before the next turn cuts into it.
    CutPeriods(rows, context.gap_threshold, context.period_list);
    context.date_list->WritePeriodBlock(context.period_list);
    summary.pictures += rows.size();
    summary.periods += context.period_list.periods.size();
  }
  context.date_list->CloseDateList();
  context.date_list.reset();
  return summary;
}

bool OrderCatalogue(Folder& folder, const OrderedRowsVisit& visit) {
  RunContext context;
  if (!OpenAndSurvey(folder, context)) return false;
  SizeTablesOf(context);
  FileAndClose(context);
  OrderAndMeasure(context);
  for (std::size_t location = 0; location < context.tables.locations.size(); ++location) {
    // The rows are a view into the tables of this context, which are gone once this function
    // returns, so a visitor must copy what it wants to keep.
    visit(context.tables.locations[location].name, context.tables.pictures.RowsOf(location));
  }
  return true;
}

// Where a run without the dialogue cannot take the short way.
[[noreturn]] void RefuseMissingCatalogue() {
  throw FatalError(std::string(kCatalogueFileName) +
                   " was not found in this folder or cannot be read");
}

// A threshold known before the run.
class GivenGapThreshold : public GapThresholdSource {
 public:
  explicit GivenGapThreshold(std::int32_t days) : days_(days) {}
  void NoteSurveyCounts(const SurveyCounts& /*counts*/) override {}
  std::int32_t ChooseGapThreshold() override { return days_; }

 private:
  std::int32_t days_;
};

}  // namespace

std::optional<RunSummary> MakeDateList(Folder& folder, GapThresholdSource& source) {
  try {
    return CutCatalogueIntoDateList(folder, source);
  } catch (const std::bad_alloc&) {
    throw FatalError(kOutOfMemoryDiagnostic);
  }
}

void VisitOrderedRows(Folder& folder, const OrderedRowsVisit& visit) {
  bool read = false;
  try {
    read = OrderCatalogue(folder, visit);
  } catch (const std::bad_alloc&) {
    // A bad_alloc thrown by the visitor arrives here too.
    throw FatalError(kOutOfMemoryDiagnostic);
  }
  if (!read) RefuseMissingCatalogue();
}

RunSummary MakeDateListWithThreshold(Folder& folder, std::int32_t gap_threshold) {
  // Checked before the folder is touched. Both bounds are exclusive: 1 and 31 are refused, 2 and
  // 30 go through.
  if (!IsGapThresholdAccepted(gap_threshold)) {
    throw FatalError("the number of days between pictures must be 1 < days < 31, not " +
                     std::to_string(gap_threshold));
  }
  GivenGapThreshold given(gap_threshold);
  const std::optional<RunSummary> summary = MakeDateList(folder, given);
  if (!summary) RefuseMissingCatalogue();
  return *summary;
}

}  // namespace quill
