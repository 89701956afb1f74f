/*
 * Registers the subcommand that cuts periods in one or more folders, and runs the folders one
 * after another. Each folder's work goes through RunInFolder, whose result is gathered into a
 * single exit status. An exception other than FatalError is not held there and ends the whole
 * loop.
 */
#include "quill/commands/periods_command.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quill/commands/exit_status.h"
#include "quill/commands/folder_run.h"
#include "quill/commands/gap_days_option.h"
#include "quill/commands/output_options.h"
#include "quill/system/atomic_write_folder.h"
#include "quill/system/messages.h"
#include "run/run_stages.h"

namespace quill {
namespace {

struct PeriodsOptions {
  std::int32_t days = 0;
  std::vector<std::string> folders;
  bool force = false;
};

int RunPeriods(const PeriodsOptions& options) {
  bool failed = false;
  for (const std::string& name : options.folders) {
    // A folder that fails is reported with quillanderby's own diagnostic;
    // the others still run.
    const bool made_here = RunInFolder(name, [&] {
      // Made inside the guarded work, so that a FatalError from opening the folder also counts
      // against this folder alone.
      AtomicWriteFolder folder(name, options.force);
      const RunSummary made = MakeDateListWithThreshold(folder, options.days);
      WriteMessage(name + ": " + CountOf(made.locations, "location", "locations") + ", " +
                   CountOf(made.pictures, "picture", "pictures") + ", " +
                   CountOf(made.periods, "period", "periods"));
    });
    // Once true, this stays true: if only the second of three folders fails, the status is still
    // kQuillFailure. The work has already run by this line, so the short circuit skips no folder.
    failed = failed || !made_here;
  }
  return failed ? kQuillFailure : kQuillSuccess;
}

}  // namespace

Command AddPeriodsCommand(CLI::App& app) {
  auto options = std::make_shared<PeriodsOptions>();
  CLI::App* command = app.add_subcommand(
      "periods", "Cut the operating periods in each folder without the dialogue.");
  AddGapDaysOption(*command, options->days);
  AddForceOption(*command, options->force, "Replace a DateList.txt that exists already");
  command
      ->add_option("FOLDER", options->folders,
                   "The folders that hold AllPictures.txt [default: the working folder]")
      ->type_name("");
  command->footer(
      "In each FOLDER, reads AllPictures.txt and writes DateList.txt, byte for byte\n"
      "what quillanderby writes when it is answered with --days. The date list\n"
      "appears only when it is complete, and replaces an earlier one only with\n"
      "--force. One line per folder on standard error: locations, pictures,\n"
      "periods. A folder that fails is reported with quillanderby's own message\n"
      "and keeps what it held; the others still run, and the status is 1.\n"
      "\n"
      "Examples:\n"
      "  quill periods --days 7\n"
      "  quill periods --days 10 --force survey-2018 survey-2019 survey-2020");
  // With no FOLDER given, the name "." stands in before the run: the loop would otherwise have
  // nothing to visit, and the summary line needs a name before its colon.
  return {command, [options] {
            if (options->folders.empty()) options->folders.emplace_back(".");
            return RunPeriods(*options);
          }};
}

}  // namespace quill
