#include "run/main_run.h"

#include <new>

#include "base/fatal_error.h"
#include "base/folder.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/filing.h"
#include "catalogue/survey.h"
#include "datelist/date_list_writer.h"
#include "dates/cut_periods.h"
#include "dates/measure_gaps.h"
#include "dates/order_pictures.h"
#include "run/console.h"
#include "run/console_dialogue.h"
#include "run/run_context.h"

namespace quill {
namespace {

// The catalogue could not be opened: say so, wait, end with status 0.
int TakeShortWay(Console& console) {
  ReportCatalogueMissing(console);
  WaitForEnter(console);
  return kExitSuccess;
}

int RunStages(Console& console, Folder& folder) {
  ShowBanner(console);
  RunContext context;
  context.catalogue = OpenCatalogue(folder);
  if (!context.catalogue) return TakeShortWay(console);

  SurveyCatalogue(*context.catalogue, context.record, context.survey);
  context.catalogue->RewindCatalogue();
  const SurveyCounts& counts = context.survey.counts;
  ShowSurveyCounts(console, counts.location_runs, counts.pictures, counts.longest_run);
  SizeTables(context.survey, context.tables);
  AskGapThreshold(console, context.gap_threshold);
  FilePictures(*context.catalogue, context.record, counts.base_year, context.tables);
  context.catalogue->CloseCatalogue();
  context.catalogue.reset();

  context.date_list = CreateDateList(folder);
  OrderPictures(context.tables.pictures);
  MeasureGaps(context.tables.pictures);
  for (std::size_t location = 0; location < context.tables.locations.size(); ++location) {
    context.date_list->WriteLocationHeader(context.tables.locations[location].name);
    CutPeriods(context.tables.pictures.RowsOf(location), context.gap_threshold,
               context.period_list);
    context.date_list->WritePeriodBlock(context.period_list);
  }
  context.date_list->CloseDateList();
  context.date_list.reset();

  ReportSuccess(console);
  WaitForEnter(console);
  return kExitSuccess;
}

}  // namespace

int MAIN(Console& console, Folder& folder, void (*diagnostics)(const char* message)) {
  try {
    return RunStages(console, folder);
  } catch (const FatalError& failure) {
    diagnostics(failure.what());
  } catch (const std::bad_alloc&) {
    diagnostics("not enough memory for the tables of this catalogue");
  }
  return kExitFatal;
}

}  // namespace quill
