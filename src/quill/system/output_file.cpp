#include "quill/system/output_file.h"

#include <cerrno>
#include <utility>

#include "base/pause_before_close.h"
#include "base/system_error.h"
#include "quill/system/file_paths.h"
#include "quill/system/file_writer.h"
#include "quill/system/new_file.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quill {
namespace {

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
  FlushFolder(FolderOf(path));
  return true;
#endif
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path path, bool force)
    : path_(std::move(path)), force_(force) {
  if (!force_ && IsTaken(path_)) RefuseTaken(path_);
  // Hidden beside the file, named after it and this process.
  NewFile made = CreateNewFile(path_.parent_path(), HiddenStem(path_, ".part-"));
  temporary_ = std::move(made.path);
  unfinished_ = std::move(made.unfinished);
  if (made.file == nullptr) {
    const int error = errno;
    FailWithSystemError(Utf8FromPath(path_) + " cannot be created", error);
  }
  writer_ = std::make_unique<FileWriter>(made.file);
}

OutputFile::~OutputFile() {
  if (writer_ && writer_->open()) {
    writer_->Abandon();
    RemoveTemporary();
  }
}

void OutputFile::Write(std::string_view bytes) {
  if (const int error = writer_->Write(bytes); error != 0) Fail("cannot be written", error);
}

void OutputFile::Finish() {
  PauseBeforeClose();
  if (const int error = writer_->Finish(); error != 0) Fail("cannot be written", error);
  // Another program may have made the file while this one worked.
  if (!force_ && IsTaken(path_)) {
    RemoveTemporary();
    RefuseTaken(path_);
  }
  if (!MoveIntoPlace(temporary_, path_, unfinished_)) {
    const int error = errno;
    Fail("cannot be put in place", error);
  }
}

void OutputFile::RemoveTemporary() { RemoveNewFile(temporary_, unfinished_); }

void OutputFile::Fail(const std::string& what, int error) {
  writer_->Abandon();
  RemoveTemporary();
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
