#include "datelist/stdio_date_list_sink.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "base/named_file.h"
#include "base/stable_storage.h"
#include "base/system_error.h"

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
  // file, and an existing one that cannot be opened is never removed.
  void Create() {
    errno = 0;
    file_ = OpenNamedFile(path_, "wb");
    if (file_ == nullptr) FailWithSystemError(name_ + " cannot be created", errno);
    owns_file_ = true;
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }

  void Write(const char* bytes, std::size_t size) override {
    errno = 0;
    if (std::fwrite(bytes, 1, size, file_) != size) Fail(errno);
  }

  void Close() override {
    if (const int error = FlushToStableStorage(file_); error != 0) Fail(error);
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) Fail(errno);
    owns_file_ = false;
  }

  bool Discard() override {
    if (file_ != nullptr) {
      std::fclose(file_);
      file_ = nullptr;
    }
    owns_file_ = false;
    return RemoveNamedFile(path_);
  }

 private:
  [[noreturn]] void Fail(int error) { FailWithSystemError(name_ + " cannot be written", error); }

  std::FILE* file_ = nullptr;
  bool owns_file_ = false;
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
