#include "support/memory_folder.h"

#include <algorithm>
#include <cstring>

#include "base/fatal_error.h"

namespace quill::test_support {
namespace {

// Reads the folder's current content of the file, so a test can change the
// file between the two passes as a user could.
class MemorySource : public CatalogueSource {
 public:
  MemorySource(MemoryFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {}

  std::size_t ReadSome(char* destination, std::size_t capacity) override {
    const std::string& content = folder_.files[name_];
    if (offset_ >= content.size()) return 0;
    // Small reads, so that lines cross block boundaries in tests.
    const std::size_t got = std::min({capacity, content.size() - offset_, std::size_t{4096}});
    std::memcpy(destination, content.data() + offset_, got);
    offset_ += got;
    return got;
  }
  void Rewind() override { offset_ = 0; }
  void Close() override {}

 private:
  MemoryFolder& folder_;
  std::string name_;
  std::size_t offset_ = 0;
};

// Owns its file as the real one does: destroyed before Close, it removes it.
class MemorySink : public DateListSink {
 public:
  MemorySink(MemoryFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~MemorySink() override {
    if (owns_file_) Discard();
  }
  MemorySink(const MemorySink&) = delete;
  MemorySink& operator=(const MemorySink&) = delete;

  void Write(const char* bytes, std::size_t size) override {
    std::string& content = folder_.files[name_];
    if (folder_.write_capacity && content.size() + size > *folder_.write_capacity) {
      content.append(bytes, *folder_.write_capacity - content.size());
      throw FatalError(name_ + " cannot be written: No space left on device");
    }
    content.append(bytes, size);
  }
  void Close() override { owns_file_ = false; }
  bool Discard() override {
    owns_file_ = false;
    folder_.files.erase(name_);
    return true;
  }

 private:
  MemoryFolder& folder_;
  std::string name_;
  bool owns_file_ = true;
};

}  // namespace

std::unique_ptr<CatalogueSource> MemoryFolder::OpenForReading(const std::string& name) {
  if (files.count(name) == 0 || unreadable[name]) return nullptr;
  return std::make_unique<MemorySource>(*this, name);
}

std::unique_ptr<DateListSink> MemoryFolder::CreateForWriting(const std::string& name) {
  if (uncreatable[name]) throw FatalError(name + " cannot be created: Is a directory");
  files[name].clear();
  return std::make_unique<MemorySink>(*this, name);
}

}  // namespace quill::test_support
