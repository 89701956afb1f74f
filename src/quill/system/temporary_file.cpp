/*
 * Bytes go out through one stdio stream, held from construction until Close, and ReadStart opens
 * the path afresh, so it is sure to see written bytes only after Close. The path outlives the
 * stream, and the destructor removes the file whether or not Close ran.
 */
#include "quill/system/temporary_file.h"

#include <cerrno>
#include <system_error>

#include "base/fatal_error.h"
#include "base/system_error.h"
#include "quill/system/file_paths.h"
#include "quill/system/new_file.h"

namespace quill {

TemporaryFile::TemporaryFile(std::string_view what) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) {
    throw FatalError("the temporary folder cannot be found: " + error.message());
  }
  const std::string stem =
      "quill-" + std::to_string(ProcessNumber()) + "-" + std::string(what) + "-";
  NewFile made = CreateNewFile(folder, stem);
  if (made.file == nullptr) {
    // Saved first, since building the message may change errno.
    const int failure = errno;
    FailWithSystemError("a temporary file cannot be created in " + Utf8FromPath(folder), failure);
  }
  path_ = std::move(made.path);
  unfinished_ = std::move(made.unfinished);
  file_ = made.file;
}

TemporaryFile::~TemporaryFile() {
  if (file_ != nullptr) std::fclose(file_);
  RemoveNewFile(path_, unfinished_);
}

// Needs the stream open: after Close, file_ is null.
void TemporaryFile::Write(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    const int error = errno;
    Fail("cannot be written", error);
  }
}

void TemporaryFile::Close() {
  std::FILE* file = file_;
  // Cleared before fclose, which gives up the stream even when it fails, so the destructor cannot
  // close it twice.
  file_ = nullptr;
  errno = 0;
  if (file != nullptr && std::fclose(file) != 0) {
    const int error = errno;
    Fail("cannot be written", error);
  }
}

std::string TemporaryFile::ReadStart(std::size_t limit) const {
  std::FILE* file = OpenFile(path_, "rb");
  if (file == nullptr) {
    const int error = errno;
    Fail("cannot be read", error);
  }
  std::string bytes(limit, '\0');
  // Cuts the buffer to what was read: limit 100 on a 12-byte file gives 12 bytes.
  bytes.resize(std::fread(bytes.data(), 1, limit, file));
  std::fclose(file);
  return bytes;
}

void TemporaryFile::Fail(const std::string& what, int error) const {
  FailWithSystemError("the temporary file " + Utf8FromPath(path_) + " " + what, error);
}

}  // namespace quill
