/*
 * Registers the subcommand that writes a split copy of a Camtrap DP package, and runs it. The
 * parsed options become a SplitRequest, SplitPackage does the work and returns the outcomes, and
 * both the optional CSV report and the closing message are computed from these. The report file is
 * opened before the split but filled after it, so a split that throws never reaches the report's
 * Finish.
 */
#include "quill/commands/split_deployments_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "quill/commands/exit_status.h"
#include "quill/commands/gap_days_option.h"
#include "quill/commands/output_options.h"
#include "quill/commands/utc_offset_option.h"
#include "quill/packages/package_split.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/system/output_file.h"
#include "quill/tables/csv_writer.h"

namespace quill {
namespace {

struct SplitOptions {
  std::string package;
  std::int32_t days = 0;
  std::string output;
  bool force = false;
  std::string utc_offset;
  std::string report;
};

// "4 deployments, 2 split into 5 parts; 37 of 120 deployed days fall in
// gaps".
std::string Summary(const std::vector<DeploymentOutcome>& outcomes) {
  // Only deployments of more than one part count towards split and parts. Outcomes of 3, 2, 1 and
  // 1 parts give split = 2 and parts = 5, not 7.
  std::int64_t split = 0;
  std::uint64_t parts = 0;
  std::int64_t deployed = 0;
  std::int64_t operating = 0;
  for (const DeploymentOutcome& outcome : outcomes) {
    if (outcome.parts > 1) {
      ++split;
      parts += outcome.parts;
    }
    deployed += outcome.deployed_days;
    operating += outcome.operating_days;
  }
  // With 120 deployed and 83 operating days, 37 fall in gaps.
  const std::int64_t gaps = deployed - operating;
  std::string summary = CountOf(outcomes.size(), "deployment", "deployments") + ", ";
  summary += split == 0 ? "none split"
                        : std::to_string(split) + " split into " + CountOf(parts, "part", "parts");
  // The noun follows the deployed days and the verb follows the gap days, so one gap day reads "1
  // of 120 deployed days falls in a gap".
  summary += "; " + std::to_string(gaps) + " of " +
             CountOf(static_cast<std::uint64_t>(deployed), "deployed day", "deployed days") +
             (gaps == 1 ? " falls in a gap" : " fall in gaps");
  return summary;
}

// The report: one row for each deployment of the package.
void WriteReport(const std::vector<DeploymentOutcome>& outcomes, ByteSink& sink) {
  // The header names and the Field calls in the loop below match by position alone; a new column
  // needs the same place in both.
  CsvWriter csv(sink);
  for (const char* field :
       {"deploymentID", "parts", "deployed_days", "operating_days", "gap_days"}) {
    csv.Field(field);
  }
  csv.EndRow();
  for (const DeploymentOutcome& outcome : outcomes) {
    csv.Field(outcome.id);
    csv.Field(std::to_string(outcome.parts));
    csv.Field(std::to_string(outcome.deployed_days));
    csv.Field(std::to_string(outcome.operating_days));
    // Derived here by the same subtraction as in Summary, so this column adds up to the gap days
    // in the closing message.
    csv.Field(std::to_string(outcome.deployed_days - outcome.operating_days));
    csv.EndRow();
  }
  sink.Finish();
}

int RunSplitDeployments(const SplitOptions& options) {
  SplitRequest request;
  request.package = options.package;
  request.output = PathFromUtf8(options.output);
  request.force = options.force;
  request.threshold = options.days;
  // Converted before the report is opened and the package is split, so a malformed offset ends the
  // command as a usage error with no work done.
  request.offset = UtcOffsetFromOption(options.utc_offset);
  // The report is refused before any work is done when it exists already.
  std::unique_ptr<OutputFile> report;
  // A null report means that --report was not given; the test after the split relies on it.
  if (!options.report.empty()) {
    report = std::make_unique<OutputFile>(PathFromUtf8(options.report), options.force);
  }
  const std::vector<DeploymentOutcome> outcomes = SplitPackage(request);
  // SplitPackage has already returned here, so an exception from the report ends the command with
  // an error after the split, and without the summary.
  if (report) WriteReport(outcomes, *report);
  WriteMessage(Summary(outcomes));
  return kQuillSuccess;
}

}  // namespace

Command AddSplitDeploymentsCommand(CLI::App& app) {
  // The options are bound to the parser by reference and read by the callback after parsing, so
  // they live on the heap, shared with the callback.
  auto options = std::make_shared<SplitOptions>();
  CLI::App* command = app.add_subcommand(
      "split-deployments",
      "Write a Camtrap DP package whose deployments stop where the camera stopped.");
  command->add_option("PACKAGE", options->package, "The package's folder or its datapackage.json")
      ->type_name("")
      ->required();
  AddGapDaysOption(*command, options->days);
  command
      ->add_option("-o,--output", options->output,
                   "The folder to write the split package to; it appears only when it is "
                   "complete")
      ->type_name("DIR")
      ->required();
  // One flag covers both outputs: RunSplitDeployments passes it to the split request and to the
  // report file.
  AddForceOption(*command, options->force, "Replace DIR (and the report) when it exists");
  AddUtcOffsetOption(*command, options->utc_offset);
  command
      ->add_option("--report", options->report,
                   "Write a CSV table of the deployments' parts and days to FILE")
      ->type_name("FILE");
  command->footer(
      "Cuts each deployment of PACKAGE where its camera stopped, by the rule of\n"
      "'quill periods --days N' for a location of its own, and writes the package\n"
      "again to DIR: a deployment of k parts becomes k rows, <deploymentID>_1 to _k,\n"
      "each starting at its first media and ending at its last (the first at the\n"
      "deployment's start, the last at its end, unless the camera's record begins\n"
      "or stops more than N days from them). Media and observations name the part\n"
      "that holds them; every other byte of the package is copied as it is.\n"
      "camtrapR, camtraptor and camtrapdp then count effort only where the camera\n"
      "worked. DIR may not be PACKAGE, lie inside it or hold it.\n"
      "\n"
      "Examples:\n"
      "  quill split-deployments survey-package --days 7 -o survey-split\n"
      "  quill split-deployments survey/datapackage.json --days 10 -o split \\\n"
      "      --utc-offset +02:00 --report split-report.csv --force");
  return {command, [options] { return RunSplitDeployments(*options); }};
}

}  // namespace quill
