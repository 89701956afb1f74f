#include "quill/system/output_folder.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "base/fatal_error.h"
#include "base/file_source.h"
#include "base/named_file.h"
#include "base/pause_before_close.h"
#include "base/system_error.h"
#include "base/unfinished_files.h"
#include "quill/system/file_paths.h"
#include "quill/system/file_writer.h"
#include "quill/system/new_file.h"

namespace quill {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;
constexpr int kAttempts = 100;

// A file in a folder that is being built, flushed to stable storage by
// Finish. Until then, and after a failure, the file is the folder's, which
// goes with it.
class FolderFile : public ByteSink {
 public:
  // The file is noted as unfinished until it is closed, so that a stop
  // removes it even on Windows, where it is open (the folder's removal
  // takes it too).
  FolderFile(const std::filesystem::path& path, std::string shown) : shown_(std::move(shown)) {
    std::FILE* file = CreateNamedFile(Utf8FromPath(path), ExistingFile::kEmptied, unfinished_);
    if (file == nullptr) FailWithSystemError(shown_ + " cannot be created", errno);
    writer_ = std::make_unique<FileWriter>(file);
  }

  void Write(std::string_view bytes) override {
    if (const int error = writer_->Write(bytes); error != 0) Fail(error);
  }
  void Finish() override {
    if (const int error = writer_->Finish(); error != 0) Fail(error);
    unfinished_.Forget();
  }

 private:
  [[noreturn]] void Fail(int error) {
    writer_->Abandon();
    FailWithSystemError(shown_ + " cannot be written", error);
  }

  std::string shown_;
  UnfinishedFile unfinished_;
  std::unique_ptr<FileWriter> writer_;
};

}  // namespace

OutputFolder::OutputFolder(std::filesystem::path path, bool force)
    : path_(std::move(path)), force_(force) {
  if (!force_ && IsTaken(path_)) RefuseTaken(path_);
  const std::string stem = HiddenStem(path_, ".part-");
  int error = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::filesystem::path candidate =
        FolderOf(path_) / PathFromUtf8(stem + std::to_string(attempt));
    std::error_code made;
    bool created = false;
    {
      // From the moment it exists, a stop of the run removes it.
      const StopHold hold;
      if (unfinished_.NoteFolder(candidate.c_str())) {
        created = std::filesystem::create_directory(candidate, made);
        if (!created) unfinished_.Forget();
      } else {
        made.assign(errno, std::generic_category());
      }
    }
    if (created) {
      temporary_ = candidate;
      return;
    }
    error = made ? made.value() : EEXIST;
    if (made) break;  // not a name that is taken: no other name would do
  }
  FailWithSystemError(Utf8FromPath(path_) + " cannot be created", error);
}

OutputFolder::~OutputFolder() {
  if (!finished_) RemoveTemporary();
}

void OutputFolder::CreateFolder(const std::filesystem::path& relative) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : relative) {
    made /= part;
    std::error_code error;
    if (std::filesystem::create_directory(temporary_ / made, error)) {
      folders_.push_back(made);
    } else if (error) {
      FailWithSystemError(Utf8FromPath(path_ / made) + " cannot be created", error.value());
    }
  }
}

std::unique_ptr<ByteSink> OutputFolder::CreateFile(const std::filesystem::path& relative) {
  if (relative.has_parent_path()) CreateFolder(relative.parent_path());
  return std::make_unique<FolderFile>(temporary_ / relative, Utf8FromPath(path_ / relative));
}

void OutputFolder::CopyFile(const std::filesystem::path& from,
                            const std::filesystem::path& relative) {
  const std::string shown = Utf8FromPath(from);
  errno = 0;
  std::FILE* file = OpenFile(from, "rb");
  if (file == nullptr) FailWithSystemError(shown + " cannot be opened", errno);
  FileSource source(file, shown);
  const std::unique_ptr<ByteSink> copy = CreateFile(relative);
  std::string block(kCopyBlock, '\0');
  while (const std::size_t got = source.ReadSome(block.data(), block.size())) {
    copy->Write(std::string_view(block.data(), got));
  }
  copy->Finish();
}

void OutputFolder::Finish() {
  PauseBeforeClose();
  // The folders' entries, from the deepest up, then the folder's own.
  for (std::size_t i = folders_.size(); i > 0; --i) FlushFolder(temporary_ / folders_[i - 1]);
  FlushFolder(temporary_);
  // Another program may have made the folder while this one worked.
  const bool taken = IsTaken(path_);
  if (!force_ && taken) RefuseTaken(path_);
  // The earlier folder's name aside, found before the swap.
  std::filesystem::path earlier;
  if (taken) {
    const std::string stem = HiddenStem(path_, ".old-");
    for (int attempt = 0; attempt < kAttempts && earlier.empty(); ++attempt) {
      const std::filesystem::path candidate =
          FolderOf(path_) / PathFromUtf8(stem + std::to_string(attempt));
      if (!IsTaken(candidate)) earlier = candidate;
    }
  }
  // The swap is one span that a stop waits for: the earlier folder is never
  // left aside without the new one in its place. The earlier one is then a
  // stop's to remove, the new one no longer.
  UnfinishedFile aside;
  std::error_code replaced;
  std::error_code error;
  {
    const StopHold hold;
    if (!earlier.empty() && aside.NoteFolder(earlier.c_str())) {
      std::filesystem::rename(path_, earlier, replaced);
    } else if (!earlier.empty()) {
      replaced.assign(errno, std::generic_category());
    }
    if (!replaced) {
      std::filesystem::rename(temporary_, path_, error);
      if (!error) {
        unfinished_.Forget();
      } else if (!earlier.empty()) {
        std::error_code ignored;
        std::filesystem::rename(earlier, path_, ignored);
      }
    }
    if (replaced || error) aside.Forget();
  }
  if (replaced) FailWithSystemError(Utf8FromPath(path_) + " cannot be replaced", replaced.value());
  if (error) FailWithSystemError(Utf8FromPath(path_) + " cannot be put in place", error.value());
  finished_ = true;
  FlushFolder(FolderOf(path_));
  if (!earlier.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(earlier, ignored);
  }
}

void OutputFolder::RemoveTemporary() {
  std::error_code ignored;
  std::filesystem::remove_all(temporary_, ignored);
  unfinished_.Forget();
}

}  // namespace quill
