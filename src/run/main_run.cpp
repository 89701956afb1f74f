#include "run/main_run.h"

#include <cstdint>
#include <new>

#include "base/fatal_error.h"
#include "catalogue/survey.h"
#include "run/console.h"
#include "run/console_dialogue.h"
#include "run/run_stages.h"

namespace quill {
namespace {

// The dialogue between the two passes: the counts shown, the question asked.
class AskedGapThreshold : public GapThresholdSource {
 public:
  explicit AskedGapThreshold(Console& console) : console_(console) {}
  void NoteSurveyCounts(const SurveyCounts& counts) override {
    ShowSurveyCounts(console_, counts.location_runs, counts.pictures, counts.longest_run);
  }
  std::int32_t ChooseGapThreshold() override { return AskGapThreshold(console_); }

 private:
  Console& console_;
};

// The short way: the catalogue could not be opened. Says so, waits for
// Enter and ends with status 0.
int EndRunWithoutCatalogue(Console& console) {
  ReportCatalogueMissing(console);
  WaitForEnter(console);
  return kExitSuccess;
}

int RunDialogue(Console& console, Folder& folder) {
  ShowBanner(console);
  AskedGapThreshold asked(console);
  if (!MakeDateList(folder, asked)) return EndRunWithoutCatalogue(console);
  ReportSuccess(console);
  WaitForEnter(console);
  return kExitSuccess;
}

}  // namespace

int MAIN(Console& console, Folder& folder, void (*diagnostics)(const char* message)) {
  try {
    return RunDialogue(console, folder);
  } catch (const FatalError& failure) {
    diagnostics(failure.what());
  } catch (const std::bad_alloc&) {
    diagnostics(kOutOfMemoryDiagnostic);
  }
  return kExitFatal;
}

}  // namespace quill
