#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/folder.h"

namespace quill::test_support {

// A working folder held in memory: files are strings; a file can be made to
// fail on reading, on creation or after a number of written bytes. A file
// open for reading is read as it stands at each read (see
// MemoryCatalogueSource), so it must not be removed while it is open.
class MemoryFolder : public Folder {
 public:
  std::map<std::string, std::string> files;
  // Names that cannot be opened for reading even though they may exist.
  std::map<std::string, bool> unreadable;
  // Names whose creation fails.
  std::map<std::string, bool> uncreatable;
  // Bytes a created file takes before its writes fail (disk full).
  std::optional<std::size_t> write_capacity;
  // The most bytes one read of a file hands out (0: as many as asked for).
  std::size_t read_size = 4096;

  std::unique_ptr<CatalogueSource> OpenForReading(const std::string& name) override;
  std::unique_ptr<DateListSink> CreateForWriting(const std::string& name) override;
};

}  // namespace quill::test_support
