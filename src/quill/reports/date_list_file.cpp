/*
 * Reads a date list from disk, with one check before the reading and one after it. The first turns
 * a list that has not been made yet into an error that spells out the command to run. The second
 * goes through the location names and only warns, so the list is returned as it was read.
 */
#include "quill/reports/date_list_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/fatal_error.h"
#include "catalogue/catalogue_format.h"
#include "dates/gap_threshold.h"
#include "quill/reports/date_list_days.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/tables/utf8_text.h"

namespace quill {
namespace {

// A date list missing from a folder that is there: the step that makes it
// has not been run there yet. A missing folder is left to the reading.
void RefuseMissingDateList(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = PathFromUtf8(path);
  // The error_code overload reports trouble without throwing. Only a definite "not found" goes on;
  // a path that cannot be examined, for instance for lack of permission, is left to ReadWholeFile.
  if (std::filesystem::status(file, error).type() != std::filesystem::file_type::not_found) {
    return;
  }
  const std::filesystem::path folder = file.parent_path();
  // A bare file name has an empty parent path, meaning the current folder; it passes this test,
  // and the suggested command then names no folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return;
  std::string command = "quill periods --days N";
  if (!folder.empty()) {
    const std::string name = Utf8FromPath(folder);
    // A folder with a space is put in quotes so that it stays one argument, as in: quill periods
    // --days N "my site".
    command += name.find(' ') == std::string::npos ? " " + name : " \"" + name + "\"";
  }
  throw FatalError(path + " is not there yet; '" + command + "' makes it from " +
                   kCatalogueFileName +
                   ", N being the longest gap in days that still counts as one stretch of "
                   "operation (" +
                   std::to_string(kFewestGapDays) + " to " + std::to_string(kMostGapDays) +
                   "; 'quill thresholds' shows what each gives)");
}

}  // namespace

DateList ReadDateListFile(const std::string& path) {
  RefuseMissingDateList(path);
  DateList list = ReadDateList(ReadWholeFile(path), path);
  for (const DateListLocation& location : list.locations) {
    const std::string_view name = UnpaddedName(location.name);
    const std::string where = path + ", line " + std::to_string(location.header_line) + ": ";
    if (name.empty()) {
      WriteMessage(where + "the location's name is all blanks; it goes out as an empty name");
    } else if (!IsUtf8(name)) {
      WriteMessage(where + "the name of location \"" + std::string(name) +
                   "\" is not UTF-8 text; its bytes go out as they are");
    }
  }
  return list;
}

}  // namespace quill
