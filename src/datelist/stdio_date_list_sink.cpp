#include "datelist/stdio_date_list_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/stable_storage.h"
#include "base/system_error.h"

namespace quill {
namespace {

class StdioDateListSink : public DateListSink {
 public:
  StdioDateListSink(std::FILE* file, std::string path, std::string name)
      : file_(file), path_(std::move(path)), name_(std::move(name)) {}
  ~StdioDateListSink() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  StdioDateListSink(const StdioDateListSink&) = delete;
  StdioDateListSink& operator=(const StdioDateListSink&) = delete;

  void Write(const char* bytes, std::size_t size) override {
    errno = 0;
    if (std::fwrite(bytes, 1, size, file_) != size) Fail("cannot be written");
  }

  void Close() override {
    if (const int error = FlushToStableStorage(file_); error != 0) {
      FailWithSystemError(name_ + " cannot be written", error);
    }
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) Fail("cannot be written");
  }

  bool Discard() override {
    if (file_ != nullptr) {
      std::fclose(file_);
      file_ = nullptr;
    }
    return std::remove(path_.c_str()) == 0;
  }

 private:
  [[noreturn]] void Fail(const char* what) { FailWithSystemError(name_ + " " + what, errno); }

  std::FILE* file_;
  std::string path_;
  std::string name_;
};

}  // namespace

std::unique_ptr<DateListSink> CreateDateListFile(const std::string& path, const std::string& name) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    FailWithSystemError(name + " cannot be created", errno);
  }
  std::setvbuf(file, nullptr, _IONBF, 0);
  return std::make_unique<StdioDateListSink>(file, path, name);
}

}  // namespace quill
