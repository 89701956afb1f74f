/*
 * Keeps files as strings in a map that sources and sinks refer to, so the folder must outlive
 * both. Creating a file empties its entry at once, and the sink then appends to it. What is
 * written can therefore be read before Close.
 */
#include "support/memory_folder.h"

#include <memory>
#include <string>

#include "base/fatal_error.h"
#include "support/memory_catalogue_source.h"

namespace quill::test_support {
namespace {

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
    // With a capacity of 10 and 8 bytes held, a write of 5 stores 2 and throws, as a filling disk
    // does.
    if (folder_.write_capacity && content.size() + size > *folder_.write_capacity) {
      content.append(bytes, *folder_.write_capacity - content.size());
      throw FatalError(name_ + " cannot be written: No space left on device");
    }
    content.append(bytes, size);
  }
  void Close() override { owns_file_ = false; }
  bool Discard() override {
    // Keeps the destructor from erasing a later file of the same name.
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
  // The count test comes first so that files[name] below never adds an entry for a missing file.
  if (files.count(name) == 0 || unreadable[name]) return nullptr;
  // Small reads, so that lines cross block boundaries in tests.
  return std::make_unique<MemoryCatalogueSource>(files[name], read_size);
}

std::unique_ptr<DateListSink> MemoryFolder::CreateForWriting(const std::string& name) {
  if (uncreatable[name]) throw FatalError(name + " cannot be created: Is a directory");
  files[name].clear();
  return std::make_unique<MemorySink>(*this, name);
}

}  // namespace quill::test_support
