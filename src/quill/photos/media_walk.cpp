/*
 * Walks a source folder depth first and returns its media files sorted by relative path, with
 * counts of the other files by extension. The recursion carries the current place in three stacks,
 * the real paths, the folder names and the relative prefix, and each level must leave them as it
 * found them. A file's location and its fitness for ExifTool are settled as it is met. Files above
 * the location level are kept with a reason or only counted and noted, and in the second case the
 * error is raised once the whole tree has been walked.
 */
#include "quill/photos/media_walk.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/fatal_error.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/system/file_paths.h"
#include "quill/system/progress.h"
#include "quill/tables/utf8_text.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// How many of the files above the location level the error names.
constexpr std::size_t kFilesNamed = 10;

// Bytes outside A to Z pass unchanged, so the bytes of multi-byte UTF-8 characters stay intact;
// accented capitals are not folded.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
  return lower;
}

// The source folder as an absolute UTF-8 path with '/' between its folders
// (ExifTool's own way on every system) and none at the end.
std::string RootArgument(const fs::path& absolute_root) {
  // A root of "/" becomes empty, so that joining it with "/" and a relative path still gives
  // "/Station A/x.jpg" and not a double slash.
  std::string root = Utf8FromPath(absolute_root);
#ifdef _WIN32
  std::replace(root.begin(), root.end(), '\\', '/');
#endif
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

// Serves one walk: Walk moves the result out at its end. It keeps a reference to the search, which
// must outlive it.
class MediaWalk {
 public:
  explicit MediaWalk(const MediaSearch& search)
      : search_(search), progress_("finding media files", "files") {
    for (const std::string& extension : search.extensions) {
      std::string_view bare = extension;
      // One leading dot is accepted, so ".JPG" and "jpg" both end as "jpg", the form ExtensionOf
      // gives.
      if (!bare.empty() && bare.front() == '.') bare.remove_prefix(1);
      extensions_.push_back(LowerAscii(bare));
    }
  }

  FoundMedia Walk() {
    // AddFile casts the level to an unsigned type and subtracts 1 from it, so zero or less must be
    // refused before the walk.
    if (search_.location_level < 1) throw FatalError("the location level must be 1 or more");
    std::error_code error;
    const fs::path root = fs::absolute(search_.root, error);
    const fs::file_status status = fs::status(root, error);
    if (!fs::exists(status)) {
      throw FatalError(Utf8FromPath(search_.root) +
                       " cannot be read: " + (error ? error.message() : "no such folder"));
    }
    if (!fs::is_directory(status)) throw FatalError(Utf8FromPath(search_.root) + " is no folder");
    found_.root = RootArgument(root);
    WalkFolder(root, RealPath(root));
    progress_.End();
    if (above_level_ > 0) RefuseFilesAboveLevel();
    // Directory order is unspecified. The plain byte order here is also what the binary search by
    // relative path in media_dates.cpp relies on, so both must change together. It compares whole
    // paths: "A-1/x.jpg" comes before "A/x.jpg", since '-' is less than '/'.
    std::sort(found_.files.begin(), found_.files.end(), [](const MediaFile& a, const MediaFile& b) {
      return a.relative_path < b.relative_path;
    });
    return std::move(found_);
  }

 private:
  void WalkFolder(const fs::path& folder, fs::path real) {
    walked_.push_back(std::move(real));
    std::error_code error;
    // A failed increment sets the error and ends the loop, so the check after it tells a failure
    // from the end of the folder.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = Utf8FromPath(entry->path().filename());
      if (name.empty() || name.front() == '.') continue;
      std::error_code status_error;
      // The status follows links, so a link to a folder is walked like a folder. An error here
      // does not stop the walk: it reaches the file's read_error if the name is a media file's.
      const fs::file_status status = entry->status(status_error);
      if (fs::is_directory(status)) {
        EnterFolder(entry->path(), name);
      } else if (IsMediaFile(name)) {
        AddFile(name, status, status_error);
      } else {
        ++found_.passed_over[ExtensionOf(name)];
      }
    }
    if (error) Fail(folder, error);
    walked_.pop_back();
  }

  void EnterFolder(const fs::path& folder, const std::string& name) {
    // Only the folders on the current path are compared, so a folder reached by two separate links
    // is walked twice, once under each path.
    fs::path real = RealPath(folder);
    // A link back to a folder on the way here would lead round for ever.
    if (std::find(walked_.begin(), walked_.end(), real) != walked_.end()) return;
    // In "Station A/" the length is 10; entering "Day 1" makes it "Station A/Day 1/", and the
    // resize brings back the 10.
    const std::size_t length = relative_folder_.size();
    relative_folder_ += name;
    relative_folder_ += '/';
    names_.push_back(name);
    WalkFolder(folder, std::move(real));
    names_.pop_back();
    relative_folder_.resize(length);
  }

  void AddFile(const std::string& name, const fs::file_status& status,
               const std::error_code& status_error) {
    MediaFile file;
    file.file_name = name;
    file.relative_path = relative_folder_ + name;
    const auto level = static_cast<std::size_t>(search_.location_level);
    if (names_.size() >= level) {
      // With level 2, Park/Station A/x.jpg has the names Park and Station A, and takes names_[1],
      // Station A; Park/x.jpg has one name and lies above the level.
      file.location = names_[level - 1];
      file.read_error = ReadErrorOf(found_.root + "/" + file.relative_path, status, status_error);
    } else if (search_.keep_unplaced) {
      file.unplaced = "it lies above the location level " + std::to_string(search_.location_level) +
                      ", where no folder names a location";
    } else {
      NoteAboveLevel(std::move(file.relative_path));
      return;
    }
    found_.files.push_back(std::move(file));
    progress_.Update(found_.files.size());
  }

  // Why the media file at `path` cannot go to ExifTool; empty when it can.
  static std::string ReadErrorOf(const std::string& path, const fs::file_status& status,
                                 const std::error_code& status_error) {
    if (fs::is_regular_file(status)) {
      // The path includes the root, so a control character in the root's own name marks every
      // regular media file.
      if (FindControlCharacter(path) != std::string_view::npos) {
        return "its path holds a control character, which cannot be passed to ExifTool";
      }
      if (!IsUtf8(path)) return "its path is not UTF-8 text, which ExifTool cannot report on";
      return {};
    }
    // Tested before the error code, which the library may set as well for a missing target.
    if (status.type() == fs::file_type::not_found) return "it is a symbolic link to nothing";
    if (status_error) return "it cannot be read: " + status_error.message();
    return "it is no regular file";
  }

  // Keeps the first of the files above the location level in the order of
  // their paths, however many there are.
  void NoteAboveLevel(std::string relative_path) {
    ++above_level_;
    auto& named = above_level_named_;
    // The list stays sorted and grows to eleven for a moment before the last is dropped. The move
    // only passes a reference, so the search still compares the intact path.
    named.insert(std::upper_bound(named.begin(), named.end(), relative_path),
                 std::move(relative_path));
    if (named.size() > kFilesNamed) named.pop_back();
  }

  // The extension of `name` in lower case, without its dot; "" for none.
  static std::string ExtensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : LowerAscii(name.substr(dot + 1));
  }

  bool IsMediaFile(std::string_view name) const {
    // Without this, a name with no dot would match an empty entry in the list of extensions.
    if (name.find('.') == std::string_view::npos) return false;
    const std::string extension = ExtensionOf(name);
    return std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end();
  }

  // The folder's own path, with every link on the way resolved.
  static fs::path RealPath(const fs::path& folder) {
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    if (error) Fail(folder, error);
    return real;
  }

  [[noreturn]] static void Fail(const fs::path& folder, const std::error_code& error) {
    throw FatalError(Utf8FromPath(folder) + " cannot be read: " + error.message());
  }

  [[noreturn]] void RefuseFilesAboveLevel() const {
    std::string message = std::to_string(above_level_) +
                          (above_level_ == 1 ? " media file lies" : " media files lie") +
                          " above the location level " + std::to_string(search_.location_level) +
                          " in " + Utf8FromPath(search_.root) +
                          ", where no folder names a location: ";
    for (std::size_t at = 0; at < above_level_named_.size(); ++at) {
      if (at > 0) message += ", ";
      message += above_level_named_[at];
    }
    // For 12 files the message names 10 and ends with "and 2 more".
    if (above_level_ > above_level_named_.size()) {
      message += " and " + std::to_string(above_level_ - above_level_named_.size()) + " more";
    }
    message += " (--skip-unplaced leaves such files out)";
    throw FatalError(message);
  }

  const MediaSearch& search_;
  std::vector<std::string> extensions_;
  Progress progress_;
  FoundMedia found_;
  std::vector<fs::path> walked_;    // the real paths of the folders being walked, root first
  std::vector<std::string> names_;  // the names of the folders below the root, down to here
  std::string relative_folder_;     // the same, each followed by '/'
  std::size_t above_level_ = 0;
  std::vector<std::string> above_level_named_;
};

}  // namespace

FoundMedia FindMediaFiles(const MediaSearch& search) { return MediaWalk(search).Walk(); }

std::vector<std::string> DefaultMediaExtensions() {
  return {"jpg", "jpeg", "tif", "tiff", "png", "avi", "mp4", "mov", "mts"};
}

}  // namespace quill
