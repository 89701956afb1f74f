#include "quill/system/atomic_write_folder.h"

#include <utility>

#include "quill/system/file_paths.h"
#include "quill/system/output_file.h"

namespace quill {
namespace {

// The date list's bytes into an OutputFile. Until Close has put the file in
// place, destroying the sink (or Discard) leaves only the earlier file.
class AtomicDateListSink : public DateListSink {
 public:
  explicit AtomicDateListSink(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}

  void Write(const char* bytes, std::size_t size) override { file_->Write({bytes, size}); }
  void Close() override { file_->Finish(); }
  bool Discard() override {
    file_.reset();  // removes the temporary file
    return true;
  }

 private:
  std::unique_ptr<OutputFile> file_;
};

}  // namespace

AtomicWriteFolder::AtomicWriteFolder(std::filesystem::path directory, bool replace)
    : directory_(std::move(directory)), reading_(Utf8FromPath(directory_)), replace_(replace) {}

std::unique_ptr<CatalogueSource> AtomicWriteFolder::OpenForReading(const std::string& name) {
  return reading_.OpenForReading(name);
}

std::unique_ptr<DateListSink> AtomicWriteFolder::CreateForWriting(const std::string& name) {
  return std::make_unique<AtomicDateListSink>(std::make_unique<OutputFile>(PathOf(name), replace_));
}

std::filesystem::path AtomicWriteFolder::PathOf(const std::string& name) const {
  return directory_ / PathFromUtf8(name);
}

}  // namespace quill
