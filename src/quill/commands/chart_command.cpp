/*
 * Draws the date list of a folder as an SVG file, with strips of pictures per day where a
 * catalogue lies beside it. The output is opened first, then the list is read, the pictures are
 * counted against it, and the finished drawing is written in one piece. A missing date list is
 * left to its reader to report, while a missing catalogue just leaves out the strips.
 */
#include "quill/commands/chart_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "base/named_file.h"
#include "catalogue/catalogue_format.h"
#include "datelist/date_list_format.h"
#include "quill/commands/exit_status.h"
#include "quill/commands/output_options.h"
#include "quill/reports/date_list_chart.h"
#include "quill/reports/date_list_file.h"
#include "quill/reports/picture_days.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/system/output_file.h"

namespace quill {
namespace {

struct ChartOptions {
  std::string folder;
  std::string output;
  bool force = false;
  bool no_pictures = false;
};

// The survey's name, for the chart's title: the name of the folder that
// holds the date list.
std::string SurveyName(const std::string& folder) {
  std::error_code error;
  // An empty folder means the working folder, and making it absolute gives even "." a name. If
  // that fails, the text as typed becomes the title.
  std::filesystem::path path =
      std::filesystem::absolute(PathFromUtf8(folder.empty() ? "." : folder), error);
  if (error) return folder;
  path = path.lexically_normal();
  if (!path.has_filename()) path = path.parent_path();  // "survey/", or "." made absolute
  const std::string name = Utf8FromPath(path.filename());
  // A root such as "/" has no last name even after the step to its parent, so the whole path is
  // shown.
  return name.empty() ? Utf8FromPath(path) : name;
}

int RunChart(const ChartOptions& options) {
  const std::string output =
      options.output.empty() ? PathInFolder(options.folder, kChartFileName) : options.output;
  OutputFile file(PathFromUtf8(output), options.force);
  const std::string date_list_path = PathInFolder(options.folder, kDateListFileName);
  const DateList list = ReadDateListFile(date_list_path);

  // Stays empty with --no-pictures or without a catalogue; the drawing then gets a null pointer
  // and no strips.
  std::optional<PictureDays> pictures;
  if (!options.no_pictures) {
    const std::string catalogue = PathInFolder(options.folder, kCatalogueFileName);
    std::error_code error;
    // The error is not examined: exists() returns false when it fails, so a catalogue that cannot
    // be looked up counts as absent.
    if (std::filesystem::exists(PathFromUtf8(catalogue), error)) {
      pictures = CountPictureDays(catalogue, list);
    } else {
      WriteMessage("no " + catalogue + ": the chart has no strips of pictures");
    }
  }
  const std::string svg =
      DrawDateListChart(list, SurveyName(options.folder), pictures ? &*pictures : nullptr);
  // The whole drawing exists as a string by now, so an error while drawing comes before any
  // output.
  file.Write(svg);
  file.Finish();
  WriteMessage("chart written to " + output + ", to open in a web browser");
  return kQuillSuccess;
}

}  // namespace

Command AddChartCommand(CLI::App& app) {
  // Shared with the returned function, because the parser writes to these fields after this
  // function has returned.
  auto options = std::make_shared<ChartOptions>();
  CLI::App* command =
      app.add_subcommand("chart", "Draw the operating periods of DateList.txt as an SVG chart.");
  command
      ->add_option("FOLDER", options->folder,
                   "The folder that holds DateList.txt (and AllPictures.txt) [default: the "
                   "working folder]")
      ->type_name("");
  AddOutputOptions(*command, options->output, options->force,
                   "Write the chart to FILE [default: FOLDER/DateList.svg]");
  command->add_flag(
      "--no-pictures", options->no_pictures,
      "Leave out the strips of pictures per day, even where AllPictures.txt is there");
  command->footer(
      "Draws one row per location, in the order of the date list: a bar for each\n"
      "period, each gap left empty and labelled with its days, a time axis with\n"
      "months and years (and days, for a span of about three months or less),\n"
      "under a title (FOLDER's name and the span of the dates) and a legend.\n"
      "Hovering over a bar shows its location, dates and days.\n"
      "Where FOLDER/AllPictures.txt is there, a thin strip under the bars shows the\n"
      "pictures per day. The SVG is self-contained: open it in any web browser.\n"
      "\n"
      "Examples:\n"
      "  quill chart survey-2019\n"
      "  quill chart survey-2019 -o survey-2019.svg --force\n"
      "  quill chart --no-pictures");
  return {command, [options] { return RunChart(*options); }};
}

}  // namespace quill
