#include "quill/photos/media_dates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/fatal_error.h"
#include "quill/photos/exiftool_arguments.h"
#include "quill/photos/exiftool_process.h"
#include "quill/photos/exiftool_report.h"
#include "quill/photos/media_date_choice.h"
#include "quill/photos/media_walk.h"
#include "quill/system/progress.h"
#include "quill/system/temporary_file.h"

namespace quill {
namespace {

// How many lines of ExifTool's standard error a diagnostic shows.
constexpr std::size_t kLinesShown = 5;

// Takes the first line off `text`: it without its line end (LF or CR LF).
std::string_view TakeLine(std::string_view& text) {
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(0, end);
  text.remove_prefix(std::min(end + 1, text.size()));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The first lines of `text` that are not empty, each after "; ".
std::string FirstLines(std::string_view text, std::size_t count) {
  std::string lines;
  for (std::size_t taken = 0; taken < count && !text.empty();) {
    const std::string_view line = TakeLine(text);
    if (line.empty()) continue;
    lines += "; " + std::string(line);
    ++taken;
  }
  return lines;
}

// Gives the files found the dates of ExifTool's reports, which come in the
// order the files were given.
class ReportMatcher {
 public:
  ReportMatcher(FoundMedia& found, std::uint64_t given)
      : found_(found), progress_("reading dates with ExifTool", "files", given) {}

  void Take(const ExifToolReport& report) {
    std::vector<MediaFile>& files = found_.files;
    for (std::size_t at = next_; at < files.size(); ++at) {
      if (!IsGivenToExifTool(files[at])) continue;
      if (!IsExifToolPathOf(report.source_file, found_, files[at])) continue;
      for (std::size_t passed = next_; passed < at; ++passed) MarkUnreported(files[passed]);
      Fill(files[at], report);
      next_ = at + 1;
      progress_.Update(++reports_);
      return;
    }
    throw FatalError("ExifTool reported on a file it was not given: " + report.source_file);
  }

  // ExifTool has ended: the files it reported nothing on are given the
  // reason it wrote to its standard error, where it names one.
  void Finish(std::string_view messages) {
    progress_.End();
    std::vector<MediaFile>& files = found_.files;
    for (std::size_t at = next_; at < files.size(); ++at) MarkUnreported(files[at]);
    if (unreported_ == 0) return;
    constexpr std::string_view kError = "Error: ";
    const std::string separator = " - " + found_.root + "/";
    while (!messages.empty()) {
      const std::string_view line = TakeLine(messages);
      const std::size_t split = line.rfind(separator);
      if (line.substr(0, kError.size()) != kError || split == std::string_view::npos ||
          split < kError.size()) {
        continue;
      }
      const std::string_view relative = line.substr(split + separator.size());
      const auto file = std::lower_bound(
          files.begin(), files.end(), relative,
          [](const MediaFile& a, std::string_view path) { return a.relative_path < path; });
      if (file != files.end() && file->relative_path == relative &&
          file->read_error == kUnreported) {
        file->read_error =
            "ExifTool: " + std::string(line.substr(kError.size(), split - kError.size()));
      }
    }
  }

  std::uint64_t reports() const { return reports_; }

 private:
  static constexpr std::string_view kUnreported = "ExifTool reported nothing on it";

  static void Fill(MediaFile& file, const ExifToolReport& report) {
    const ChosenDate chosen = ChooseMediaDate(report.dates);
    file.date = chosen.date;
    file.date_tag = chosen.tag;
    for (std::size_t tag = 0; tag < kMediaDateTags.size(); ++tag) {
      if (kMediaDateTags[tag] == chosen.tag) file.date_group = report.groups[tag];
    }
    if (file.date.empty() && !report.error.empty()) file.read_error = "ExifTool: " + report.error;
  }

  void MarkUnreported(MediaFile& file) {
    if (!IsGivenToExifTool(file)) return;
    file.read_error = kUnreported;
    ++unreported_;
  }

  FoundMedia& found_;
  Progress progress_;
  std::size_t next_ = 0;  // the files before it are done
  std::uint64_t reports_ = 0;
  std::uint64_t unreported_ = 0;
};

void ReadDates(FoundMedia& found, std::uint64_t given) {
  TemporaryFile arguments("exiftool-arguments");
  WriteExifToolArguments(found, arguments);
  ReportMatcher matcher(found, given);
  ExifToolReportReader reader([&matcher](const ExifToolReport& report) { matcher.Take(report); });
  const ExifToolEnd end =
      RunExifTool(arguments.path(), [&reader](std::string_view output) { reader.Read(output); });
  // Status 1 says that some file could not be read; ExifTool reports on
  // each such file, or names it on its standard error.
  const std::string files =
      std::to_string(given) + (given == 1 ? " file" : " files") + " under " + found.root;
  const std::string said = FirstLines(end.messages, kLinesShown);
  if (!end.exited || end.status > 1) {
    throw FatalError("ExifTool failed (" + DescribeExifToolEnd(end) + ") reading " + files +
                     (said.empty() ? " and said nothing" : said));
  }
  reader.Finish();
  if (matcher.reports() == 0) {
    throw FatalError("ExifTool reported on none of the " + files +
                     (said.empty() ? " and said nothing" : said));
  }
  matcher.Finish(end.messages);
}

}  // namespace

FoundMedia ReadMediaDates(const MediaSearch& search) {
  FoundMedia found = FindMediaFiles(search);
  const auto given = static_cast<std::uint64_t>(
      std::count_if(found.files.begin(), found.files.end(), IsGivenToExifTool));
  if (given > 0) ReadDates(found, given);
  return found;
}

}  // namespace quill
