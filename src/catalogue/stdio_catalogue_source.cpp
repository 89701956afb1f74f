#include "catalogue/stdio_catalogue_source.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "base/named_file.h"
#include "base/system_error.h"

namespace quill {
namespace {

class StdioCatalogueSource : public CatalogueSource {
 public:
  StdioCatalogueSource(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
  ~StdioCatalogueSource() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  StdioCatalogueSource(const StdioCatalogueSource&) = delete;
  StdioCatalogueSource& operator=(const StdioCatalogueSource&) = delete;

  std::size_t ReadSome(char* destination, std::size_t capacity) override {
    errno = 0;
    const std::size_t got = std::fread(destination, 1, capacity, file_);
    if (got == 0 && std::ferror(file_) != 0) Fail("cannot be read");
    return got;
  }

  void Rewind() override {
    std::clearerr(file_);
    errno = 0;
    if (std::fseek(file_, 0, SEEK_SET) != 0) Fail("cannot be read again from its start");
  }

  void Close() override {
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) Fail("cannot be closed");
  }

 private:
  [[noreturn]] void Fail(const char* what) { FailWithSystemError(name_ + " " + what, errno); }

  std::FILE* file_;
  std::string name_;
};

}  // namespace

std::unique_ptr<CatalogueSource> OpenCatalogueFile(const std::string& path,
                                                   const std::string& name) {
  std::FILE* file = OpenNamedFile(path, "rb");
  if (file == nullptr) return nullptr;
  if (std::setvbuf(file, nullptr, _IONBF, 0) != 0) {
    std::fclose(file);
    return nullptr;
  }
  // Opening a folder for reading succeeds on some systems; reading it does
  // not. One byte read and pushed back tells a readable file from the rest.
  const int first = std::getc(file);
  if (first == EOF ? std::ferror(file) != 0 : std::ungetc(first, file) == EOF) {
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<StdioCatalogueSource>(file, name);
}

}  // namespace quill
