#include "datelist/stdio_date_list_sink.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "base/named_file.h"
#include "base/pause_before_close.h"
#include "base/stable_storage.h"
#include "base/system_error.h"
#include "base/unfinished_files.h"

namespace quill {
namespace {

class StdioDateListSink final : public DateListSink {
 public:
  StdioDateListSink(std::string path, std::string name)
      : path_(std::move(path)), name_(std::move(name)) {}
  ~StdioDateListSink() override {
    if (owns_file_) Discard();
  }
  StdioDateListSink(const StdioDateListSink&) = delete;
  StdioDateListSink& operator=(const StdioDateListSink&) = delete;

  // Creates the file, or empties it. Before this succeeds the sink owns no
  // file, and an existing one that cannot be opened is never removed. From
  // the moment the file exists until it is closed, a stop of the run
  // removes it too.
  void Create() {
    file_ = CreateNamedFile(path_, ExistingFile::kEmptied, unfinished_);
    if (file_ == nullptr) FailWithSystemError(name_ + " cannot be created", errno);
    owns_file_ = true;
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }

  void Write(const char* bytes, std::size_t size) override {
    errno = 0;
    if (std::fwrite(bytes, 1, size, file_) != size) Fail(errno);
  }

  void Close() override {
    PauseBeforeClose();
    if (const int error = FlushToStableStorage(file_); error != 0) Fail(error);
    std::FILE* file = file_;
    file_ = nullptr;
    bool closed = false;
    int error = 0;
    {
      // Closed and complete, the list is no longer a stop's to remove. The
      // program runs one thread, so closing in the span is sound.
      const StopHold hold;
      errno = 0;
      closed = std::fclose(file) == 0;
      error = errno;
      if (closed) unfinished_.Forget();
    }
    if (!closed) Fail(error);
    owns_file_ = false;
  }

  bool Discard() override {
    if (file_ != nullptr) {
      std::fclose(file_);
      file_ = nullptr;
    }
    owns_file_ = false;
    return RemoveNamedFile(path_, unfinished_);
  }

 private:
  [[noreturn]] void Fail(int error) { FailWithSystemError(name_ + " cannot be written", error); }

  std::FILE* file_ = nullptr;
  bool owns_file_ = false;
  UnfinishedFile unfinished_;
  std::string path_;
  std::string name_;
};

}  // namespace

std::unique_ptr<DateListSink> CreateDateListFile(const std::string& path, const std::string& name) {
  // The sink is made first, so that nothing is allocated between creating
  // the file and handing it to its owner.
  auto sink = std::make_unique<StdioDateListSink>(path, name);
  sink->Create();
  return sink;
}

}  // namespace quill
