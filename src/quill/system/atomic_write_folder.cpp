#include "quill/system/atomic_write_folder.h"

#include <utility>

#include "datelist/date_list_format.h"
#include "quill/system/file_paths.h"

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

AtomicWriteFolder::AtomicWriteFolder(const std::string& directory, bool force)
    : folder_(directory), force_(force), date_list_(Open(kDateListFileName)) {}

std::unique_ptr<CatalogueSource> AtomicWriteFolder::OpenForReading(const std::string& name) {
  return folder_.OpenForReading(name);
}

std::unique_ptr<DateListSink> AtomicWriteFolder::CreateForWriting(const std::string& name) {
  if (name == kDateListFileName && date_list_) {
    return std::make_unique<AtomicDateListSink>(std::move(date_list_));
  }
  return std::make_unique<AtomicDateListSink>(Open(name));
}

std::unique_ptr<OutputFile> AtomicWriteFolder::Open(const std::string& name) const {
  return std::make_unique<OutputFile>(PathFromUtf8(folder_.PathOf(name)), force_);
}

}  // namespace quill
