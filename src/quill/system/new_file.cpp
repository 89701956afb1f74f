/*
 * Makes, names and removes the new files that output is built in, and answers the questions about
 * paths that go with that. HiddenStem gives the start of a name, CreateNewFile adds the first
 * number that is free, and RemoveNewFile takes the file away again. Paths pass through UTF-8 text
 * on their way to the named-file calls.
 */
#include "quill/system/new_file.h"

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "base/fatal_error.h"
#include "base/named_file.h"
#include "quill/system/file_paths.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace quill {
namespace {

constexpr int kAttempts = 100;

}  // namespace

NewFile CreateNewFile(const std::filesystem::path& folder, std::string_view stem) {
  NewFile made;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string path =
        PathInFolder(Utf8FromPath(folder), std::string(stem) + std::to_string(attempt));
    made.path = PathFromUtf8(path);
    made.file = CreateNamedFile(path, ExistingFile::kRefused, made.unfinished);
    // Only a name that is taken leads to another try; a different error returns at once, with
    // errno still telling the caller why.
    if (made.file != nullptr || errno != EEXIST) return made;
  }
  return made;
}

void RemoveNewFile(const std::filesystem::path& path, UnfinishedFile& unfinished) {
  RemoveNamedFile(Utf8FromPath(path), unfinished);
}

int ProcessNumber() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

bool IsTaken(const std::filesystem::path& path) {
  std::error_code error;
  // With the error_code overload a path that cannot be examined does not throw: it counts as not
  // taken.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void RefuseTaken(const std::filesystem::path& path) {
  throw FatalError(Utf8FromPath(path) + " exists already; --force replaces it");
}

// For "a.csv", ".part-" and process 42 this gives ".a.csv.part-42-".
std::string HiddenStem(const std::filesystem::path& path, std::string_view what) {
  std::string stem = ".";
  stem += Utf8FromPath(path.filename());
  stem += what;
  stem += std::to_string(ProcessNumber());
  stem += "-";
  return stem;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

void FlushFolder(const std::filesystem::path& folder) {
#ifndef _WIN32
  const int descriptor = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
#else
  static_cast<void>(folder);
#endif
}

}  // namespace quill
