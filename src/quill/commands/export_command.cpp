/*
 * Adds the subcommand that turns a folder's date list into one of four CSV tables. The parser
 * fills a shared ExportOptions, and the returned callback hands it to RunExport later, so
 * registration itself reads and opens nothing. A run settles the choice of ends first, then opens
 * the output, reads the list, writes the table and finishes the sink last; an exception at any of
 * these steps leaves before Finish.
 */
#include "quill/commands/export_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/named_file.h"
#include "datelist/date_list_format.h"
#include "quill/commands/exit_status.h"
#include "quill/commands/output_options.h"
#include "quill/reports/date_list_export.h"
#include "quill/reports/date_list_file.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/system/output_file.h"
#include "quill/system/usage_error.h"
#include "quill/tables/csv_writer.h"

namespace quill {
namespace {

// The check on FORMAT and the lookup in RunExport share this map, so a format added here is both
// accepted and found. The option's help text lists the formats separately and has to be extended
// by hand.
const std::map<std::string, ExportFormat>& ExportFormats() {
  static const std::map<std::string, ExportFormat> formats = {
      {"cttable", ExportFormat::kCttable},
      {"gaps", ExportFormat::kGaps},
      {"camop", ExportFormat::kCamop},
      {"periods", ExportFormat::kPeriods},
  };
  return formats;
}

struct ExportOptions {
  std::string format;
  std::string folder;
  std::string output;
  bool force = false;
  // CamopEndsOf compares with "half" alone, so this default, like any other text, means whole
  // days.
  std::string ends = "whole";
};

// --ends: how camop counts a location's first and last day.
CamopEnds CamopEndsOf(const CLI::App& command, const ExportOptions& options) {
  // The count tells whether the option was written, which its value cannot: 'gaps --ends whole' is
  // refused although "whole" is also the default.
  if (command.count("--ends") > 0 && options.format != "camop") {
    throw UsageError("--ends is for camop, not " + options.format);
  }
  return options.ends == "half" ? CamopEnds::kHalf : CamopEnds::kWhole;
}

int RunExport(const CLI::App& command, const ExportOptions& options) {
  const CamopEnds ends = CamopEndsOf(command, options);
  const std::unique_ptr<ByteSink> sink = OpenOutput(options.output, options.force);
  const std::string date_list_path = PathInFolder(options.folder, kDateListFileName);
  // The whole list is read and checked before a byte of the table is written.
  const DateList list = ReadDateListFile(date_list_path);
  CsvWriter csv(*sink);
  // The lookup with at() relies on the parser's IsMember check: a format outside the map would
  // throw std::out_of_range, which RunQuill does not catch.
  WriteExport(
      ExportFormats().at(options.format), list, date_list_path, csv,
      [](const std::string& warning) { WriteMessage(warning); }, ends);
  // Reached only when WriteExport has returned normally. A new early return must not report
  // success without passing here.
  sink->Finish();
  return kQuillSuccess;
}

}  // namespace

Command AddExportCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and fills them after this function has returned. The
  // callback's copy of the shared_ptr keeps them alive until the command has run.
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand(
      "export",
      "Write the operating periods of DateList.txt as a CSV table for R, Python or a "
      "spreadsheet.");
  command
      ->add_option("FORMAT", options->format,
                   "The table to write:\n"
                   "  cttable  camtrapR's camera-trap table, one row per location: Station,\n"
                   "           Setup_date, Retrieval_date, Problem1_from, Problem1_to, ...\n"
                   "           for cameraOperation(..., hasProblems = TRUE, dateFormat = \"ymd\")\n"
                   "  gaps     one row per gap: location, first_day, last_day, days\n"
                   "  camop    the daily operation matrix, one row per location: 1 in a\n"
                   "           period, 0 in a gap, NA before the first start and after\n"
                   "           the last stop; one column per day, headed yyyy-mm-dd\n"
                   "  periods  one row per period: location, start, stop, days")
      ->required()
      ->type_name("")
      ->check(CLI::IsMember(ExportFormats()).description(""));
  command
      ->add_option("FOLDER", options->folder,
                   "The folder that holds DateList.txt [default: the working folder]")
      ->type_name("");
  AddOutputOptions(*command, options->output, options->force,
                   "Write the table to FILE instead of standard output");
  command
      ->add_option("--ends", options->ends,
                   "How camop counts each location's first and last day: whole (1, as every "
                   "day of a period; both ends of a period are days it ran) or half (0.5, as "
                   "camtrapR's cameraOperation counts the setup and retrieval days when only "
                   "dates are given) [default: whole]")
      ->type_name("whole|half")
      ->check(CLI::IsMember({"whole", "half"}).description(""));
  command->footer(
      "Reads FOLDER/DateList.txt, as quillanderby or 'quill periods' wrote it, and\n"
      "writes it as a CSV table, as R's read.csv, pandas and spreadsheets read it\n"
      "(UTF-8, LF line ends; the man page has the details). Names lose the\n"
      "blanks that fill their 25 columns; dates are yyyy-mm-dd; 'days' counts both\n"
      "ends. A date list that cannot be read is refused with the line it fails on,\n"
      "and nothing is written.\n"
      "\n"
      "Examples:\n"
      "  quill export periods survey-2019\n"
      "  quill export cttable survey-2019 -o cttable.csv\n"
      "  quill export camop -o camop.csv --force\n"
      "  quill export camop --ends half -o camop.csv   # camtrapR's numbers");
  // The command is captured as a plain pointer because the app owns it, so the callback must not
  // be run after the app is gone.
  return {command, [options, command] { return RunExport(*command, *options); }};
}

}  // namespace quill
