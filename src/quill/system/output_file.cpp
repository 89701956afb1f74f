#include "quill/system/output_file.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/fatal_error.h"
#include "base/pause_before_close.h"
#include "base/stable_storage.h"
#include "base/system_error.h"
#include "quill/system/file_paths.h"
#include "quill/system/new_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quill {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Bytes written between two hints to start writing them back to disk.
[[maybe_unused]] constexpr std::size_t kWriteBackStep = std::size_t{32} << 20;

// Puts the temporary file in the place of `path`, replacing what is there,
// and forgets it as unfinished in the same StopHold: from then on it is the
// finished file, which a stop leaves.
bool MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& path,
                   UnfinishedFile& unfinished) {
#ifdef _WIN32
  {
    const StopHold hold;
    if (MoveFileExW(temporary.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      unfinished.Forget();
      return true;
    }
  }
  errno = ErrnoFromWindowsError(GetLastError());
  return false;
#else
  {
    const StopHold hold;
    errno = 0;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return false;
    unfinished.Forget();
  }
  // The rename itself reaches stable storage with the folder that holds it.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int descriptor = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
  return true;
#endif
}

}  // namespace

bool OutputFile::IsTaken() const {
  std::error_code error;
  return !force_ && std::filesystem::exists(std::filesystem::symlink_status(path_, error));
}

void OutputFile::RefuseTaken() const {
  throw FatalError(Utf8FromPath(path_) + " exists already; --force replaces it");
}

OutputFile::OutputFile(std::filesystem::path path, bool force)
    : path_(std::move(path)), force_(force) {
  if (IsTaken()) RefuseTaken();
  const std::filesystem::path folder = path_.parent_path();
  // Hidden beside the file, named after it and this process.
  std::string stem = ".";
  stem += Utf8FromPath(path_.filename());
  stem += ".part-" + std::to_string(ProcessNumber()) + "-";
  NewFile made = CreateNewFile(folder, stem);
  temporary_ = std::move(made.path);
  unfinished_ = std::move(made.unfinished);
  file_ = made.file;
  if (file_ == nullptr) {
    const int error = errno;
    Fail("cannot be created", error);
  }
  buffer_.reserve(kBufferSize);
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    RemoveTemporary();
  }
}

void OutputFile::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) WriteBuffered();
  if (bytes.size() >= kBufferSize) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      Fail("cannot be written", errno);
    }
    StartWritingBack(bytes.size());
    return;
  }
  buffer_.append(bytes);
}

void OutputFile::StartWritingBack(std::size_t written) {
#ifdef __linux__
  // A large file's pages start on their way to disk as it is written,
  // instead of all at the flush in Finish, which then finds little left to
  // wait for. Only a hint: the flush still makes sure of every byte.
  unhinted_ += written;
  if (unhinted_ < kWriteBackStep) return;
  if (std::fflush(file_) == 0) {
    sync_file_range(fileno(file_), static_cast<off_t>(hinted_), static_cast<off_t>(unhinted_),
                    SYNC_FILE_RANGE_WRITE);
  }
  hinted_ += unhinted_;
  unhinted_ = 0;
#else
  static_cast<void>(written);
#endif
}

void OutputFile::WriteBuffered() {
  if (buffer_.empty()) return;
  errno = 0;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    Fail("cannot be written", errno);
  }
  StartWritingBack(buffer_.size());
  buffer_.clear();
}

void OutputFile::Finish() {
  PauseBeforeClose();
  WriteBuffered();
  if (const int error = FlushToStableStorage(file_); error != 0) Fail("cannot be written", error);
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) {
    const int error = errno;
    RemoveTemporary();
    Fail("cannot be written", error);
  }
  // Another program may have made the file while this one worked.
  if (IsTaken()) {
    RemoveTemporary();
    RefuseTaken();
  }
  if (!MoveIntoPlace(temporary_, path_, unfinished_)) {
    const int error = errno;
    RemoveTemporary();
    Fail("cannot be put in place", error);
  }
}

void OutputFile::RemoveTemporary() { RemoveNewFile(temporary_, unfinished_); }

void OutputFile::Fail(const std::string& what, int error) {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    RemoveTemporary();
  }
  FailWithSystemError(Utf8FromPath(path_) + " " + what, error);
}

void StandardOutput::Write(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    FailWithSystemError("standard output cannot be written", errno);
  }
}

void StandardOutput::Finish() {
  errno = 0;
  if (std::fflush(stdout) != 0) FailWithSystemError("standard output cannot be written", errno);
}

std::unique_ptr<ByteSink> OpenOutput(const std::string& path, bool force) {
  if (!path.empty()) return std::make_unique<OutputFile>(PathFromUtf8(path), force);
  return std::make_unique<StandardOutput>();
}

}  // namespace quill
