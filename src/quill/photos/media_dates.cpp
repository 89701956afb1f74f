#include "quill/photos/media_dates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "base/fatal_error.h"
#include "quill/photos/exiftool_arguments.h"
#include "quill/photos/exiftool_process.h"
#include "quill/photos/exiftool_report.h"
#include "quill/photos/media_date_choice.h"
#include "quill/photos/media_walk.h"
#include "quill/system/messages.h"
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

// The files of one ExifTool process: a contiguous run of the files found,
// how many of them it is given, and the first and the last of those.
struct Share {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::uint64_t given = 0;
  std::size_t first = 0;
  std::size_t last = 0;
};

// Cuts the files given to ExifTool into `count` contiguous shares, as even
// as they can be; none is empty.
std::vector<Share> ShareOut(const std::vector<MediaFile>& files, std::uint64_t given,
                            std::size_t count) {
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, given));
  std::vector<Share> shares(count);
  std::size_t at = 0;
  for (std::size_t share = 0; share < count; ++share) {
    const std::uint64_t wanted = given * (share + 1) / count - given * share / count;
    shares[share].begin = at;
    while (shares[share].given < wanted) {
      if (IsGivenToExifTool(files[at])) {
        if (shares[share].given++ == 0) shares[share].first = at;
        shares[share].last = at;
      }
      ++at;
    }
    shares[share].end = at;
  }
  shares.back().end = files.size();
  return shares;
}

// Gives the files of one share the dates of its process's reports, which
// come in the order the files were given.
class ReportMatcher {
 public:
  ReportMatcher(FoundMedia& found, const Share& share, bool alone, std::uint64_t& reported,
                Progress& progress)
      : found_(found),
        share_(share),
        alone_(alone),
        reported_(reported),
        progress_(progress),
        next_(share.begin),
        reader_([this](const ExifToolReport& report) { Take(report); }) {}
  ReportMatcher(const ReportMatcher&) = delete;
  ReportMatcher& operator=(const ReportMatcher&) = delete;

  std::span<const MediaFile> files() const {
    return {found_.files.data() + share_.begin, share_.end - share_.begin};
  }

  void Read(std::string_view output) { reader_.Read(output); }

  // The process has ended: refuses a run that failed as a whole, and gives
  // the files it reported nothing on the reason it wrote to its standard
  // error, where it names one.
  void End(const ExifToolEnd& end) {
    // Status 1 says that some file could not be read; ExifTool reports on
    // each such file, or names it on its standard error.
    const std::string said = FirstLines(end.messages, kLinesShown);
    if (!end.exited || end.status > 1) {
      throw FatalError("ExifTool failed (" + DescribeExifToolEnd(end) + ") reading " + Described() +
                       StoppedAt() + (said.empty() ? " and said nothing" : said));
    }
    reader_.Finish();
    for (std::size_t at = next_; at < share_.end; ++at) MarkUnreported(found_.files[at]);
    const std::uint64_t explained = ExplainUnreported(end.messages);
    if (reports_ == 0 && explained == 0) {
      throw FatalError("ExifTool reported on none of the " + Described() +
                       (said.empty() ? " and said nothing" : said));
    }
  }

 private:
  static constexpr std::string_view kUnreported = "ExifTool reported nothing on it";

  void Take(const ExifToolReport& report) {
    std::vector<MediaFile>& files = found_.files;
    for (std::size_t at = next_; at < share_.end; ++at) {
      if (!IsGivenToExifTool(files[at])) continue;
      if (!IsExifToolPathOf(report.source_file, found_, files[at])) continue;
      for (std::size_t passed = next_; passed < at; ++passed) MarkUnreported(files[passed]);
      Fill(files[at], report);
      next_ = at + 1;
      ++reports_;
      progress_.Update(++reported_);
      return;
    }
    throw FatalError("ExifTool reported on a file it was not given: " + report.source_file);
  }

  static void Fill(MediaFile& file, const ExifToolReport& report) {
    const ChosenDate chosen = ChooseMediaDate(report.dates);
    file.date = chosen.date;
    file.date_tag = chosen.tag;
    if (chosen.index < kMediaDateTags.size()) file.date_group = report.groups[chosen.index];
    if (file.date.empty() && !report.error.empty()) file.read_error = "ExifTool: " + report.error;
  }

  static void MarkUnreported(MediaFile& file) {
    if (IsGivenToExifTool(file)) file.read_error = kUnreported;
  }

  // Gives each unreported file that an "Error: ... - path" line names its
  // reason; how many it gave one.
  std::uint64_t ExplainUnreported(std::string_view messages) {
    constexpr std::string_view kError = "Error: ";
    const std::string separator = " - " + found_.root + "/";
    const auto begin = found_.files.begin() + static_cast<std::ptrdiff_t>(share_.begin);
    const auto end = found_.files.begin() + static_cast<std::ptrdiff_t>(share_.end);
    std::uint64_t explained = 0;
    while (!messages.empty()) {
      const std::string_view line = TakeLine(messages);
      const std::size_t split = line.rfind(separator);
      if (line.substr(0, kError.size()) != kError || split == std::string_view::npos ||
          split < kError.size()) {
        continue;
      }
      const std::string_view relative = line.substr(split + separator.size());
      const auto file = std::lower_bound(
          begin, end, relative,
          [](const MediaFile& a, std::string_view path) { return a.relative_path < path; });
      if (file != end && file->relative_path == relative && file->read_error == kUnreported) {
        file->read_error =
            "ExifTool: " + std::string(line.substr(kError.size(), split - kError.size()));
        ++explained;
      }
    }
    return explained;
  }

  // "3 files under ROOT", and for one process of several the first and
  // the last of its files.
  std::string Described() const {
    std::string text = CountOf(share_.given, "file", "files") + " under " + found_.root;
    if (alone_) return text;
    text += " (" + found_.files[share_.first].relative_path;
    if (share_.given > 1) text += " to " + found_.files[share_.last].relative_path;
    return text + ")";
  }

  // ", at FILE": for one process of several, the first of its files that it
  // did not report on, the one it was reading when it failed. Before the
  // files are marked as unreported.
  std::string StoppedAt() const {
    if (alone_) return {};
    for (std::size_t at = next_; at < share_.end; ++at) {
      if (IsGivenToExifTool(found_.files[at])) return ", at " + found_.files[at].relative_path;
    }
    return {};
  }

  FoundMedia& found_;
  Share share_;
  bool alone_;
  std::uint64_t& reported_;
  Progress& progress_;
  std::size_t next_;  // the files of the share before it are done
  std::uint64_t reports_ = 0;
  ExifToolReportReader reader_;
};

void ReadDates(FoundMedia& found, std::uint64_t given, std::size_t processes) {
  const std::vector<Share> shares = ShareOut(found.files, given, processes);
  Progress progress("reading dates with ExifTool", "files", given);
  std::uint64_t reported = 0;
  std::vector<std::unique_ptr<ReportMatcher>> readings;
  std::vector<std::unique_ptr<TemporaryFile>> argument_files;
  std::vector<std::filesystem::path> arguments;
  for (const Share& share : shares) {
    readings.push_back(
        std::make_unique<ReportMatcher>(found, share, shares.size() == 1, reported, progress));
    argument_files.push_back(std::make_unique<TemporaryFile>("exiftool-arguments"));
    WriteExifToolArguments(found, readings.back()->files(), *argument_files.back());
    arguments.push_back(argument_files.back()->path());
  }
  RunExifTools(arguments, {[&readings](std::size_t process, std::string_view output) {
                             readings[process]->Read(output);
                           },
                           [&readings](std::size_t process, const ExifToolEnd& end) {
                             readings[process]->End(end);
                           }});
  progress.End();
}

}  // namespace

FoundMedia ReadMediaDates(const MediaSearch& search, std::size_t processes) {
  FoundMedia found = FindMediaFiles(search);
  const auto given = static_cast<std::uint64_t>(
      std::count_if(found.files.begin(), found.files.end(), IsGivenToExifTool));
  if (given > 0) {
    ReadDates(found, given, std::clamp<std::size_t>(processes, 1, kMostExifToolProcesses));
  }
  return found;
}

}  // namespace quill
