/*
 * Registers the subcommand that tabulates periods and operating days for each threshold, and runs
 * it. A run opens the output, visits the catalogue's rows inside RunInFolder and gathers them into
 * one total or into a tally for each location. The header and rows are written only after the
 * reading has succeeded, so a FatalError in the catalogue leaves no partial table behind it.
 */
#include "quill/commands/thresholds_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dates/gap_threshold.h"
#include "dates/threshold_tally.h"
#include "quill/commands/exit_status.h"
#include "quill/commands/folder_run.h"
#include "quill/commands/output_options.h"
#include "quill/reports/date_list_days.h"
#include "quill/system/output_file.h"
#include "quill/tables/csv_writer.h"
#include "run/run_stages.h"
#include "run/stdio_folder.h"

namespace quill {
namespace {

struct ThresholdsOptions {
  std::string folder;
  bool by_location = false;
  std::string output;
  bool force = false;
};

// A location's tally, under the name the tables show it by.
struct LocationTally {
  std::string name;
  ThresholdTally tally;
};

// A null location leaves out the name column, giving three fields a row instead of four; the
// header the caller writes must match.
void WriteTallyRows(CsvWriter& csv, const std::string* location, const ThresholdTally& tally) {
  // Both limits are included, so thresholds 2 to 30 give 29 rows for each tally. The tally's
  // arrays are indexed by the threshold itself, not by its distance from the first: 7 days is read
  // at [7].
  for (std::int32_t days = kFewestGapDays; days <= kMostGapDays; ++days) {
    const auto at = static_cast<std::size_t>(days);
    if (location != nullptr) csv.Field(*location);
    csv.Field(std::to_string(days));
    csv.Field(std::to_string(tally.periods[at]));
    csv.Field(std::to_string(tally.operating_days[at]));
    csv.EndRow();
  }
}

int RunThresholds(const ThresholdsOptions& options) {
  const std::unique_ptr<ByteSink> sink = OpenOutput(options.output, options.force);
  // The catalogue is read by the program's own stages, once for all the
  // thresholds; each location's gaps are then tallied in one pass.
  ThresholdTally total;
  // Filled only with --by-location; otherwise it stays empty and total receives the rows.
  std::vector<LocationTally> locations;
  StdioFolder folder(options.folder);  // empty: the working folder
  const bool read = RunInFolder(options.folder, [&] {
    VisitOrderedRows(folder, [&](const NameField& name, std::span<const PictureRow> rows) {
      if (options.by_location) {
        // The entry is added first so that its tally can be filled in place through back().
        // Entries keep the order of the visits, which becomes the order of the table.
        locations.push_back({std::string(UnpaddedName(name)), {}});
        TallyThresholds(rows, locations.back().tally);
      } else {
        // The same tally is passed at each visit, so that it gathers the counts over all
        // locations.
        TallyThresholds(rows, total);
      }
    });
  });
  // RunInFolder has already written the message. Returning here drops the sink without Finish,
  // before even the header is written.
  if (!read) return kQuillFailure;

  CsvWriter csv(*sink);
  if (options.by_location) {
    for (const char* field : {"location", "days", "periods", "operating_days"}) csv.Field(field);
    csv.EndRow();
    for (const LocationTally& location : locations) {
      // Each location gives a full block of thresholds before the next begins: two locations make
      // 58 rows below the header.
      WriteTallyRows(csv, &location.name, location.tally);
    }
  } else {
    for (const char* field : {"days", "periods", "operating_days"}) csv.Field(field);
    csv.EndRow();
    WriteTallyRows(csv, nullptr, total);
  }
  sink->Finish();
  return kQuillSuccess;
}

}  // namespace

Command AddThresholdsCommand(CLI::App& app) {
  auto options = std::make_shared<ThresholdsOptions>();
  CLI::App* command = app.add_subcommand(
      "thresholds", "Show how the periods depend on the threshold, from 2 to 30 days.");
  command
      ->add_option("FOLDER", options->folder,
                   "The folder that holds AllPictures.txt [default: the working folder]")
      ->type_name("");
  command->add_flag("--by-location", options->by_location,
                    "One row for each location and threshold, the location first");
  AddOutputOptions(*command, options->output, options->force,
                   "Write the table to FILE instead of standard output");
  command->footer(
      "Reads FOLDER/AllPictures.txt once and writes a CSV table, one row for each\n"
      "threshold from 2 to 30 days: days,periods,operating_days. 'periods' is the\n"
      "number of periods over all locations that 'quill periods --days N' would\n"
      "write; 'operating_days' the days they cover, both ends counted. A threshold\n"
      "past which the periods barely change is one the gaps of the survey do not\n"
      "hinge on.\n"
      "\n"
      "Examples:\n"
      "  quill thresholds survey-2019\n"
      "  quill thresholds survey-2019 --by-location -o thresholds.csv");
  return {command, [options] { return RunThresholds(*options); }};
}

}  // namespace quill
