#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/folder.h"
#include "run/stdio_folder.h"

namespace quill {

// A folder of the file system in which the run's date list is written as a
// file that users keep (OutputFile): under a temporary name, flushed and
// renamed into place once it is complete, so that an earlier "DateList.txt"
// stays as it was until then and after a failed run; and an existing one is
// replaced only when `replace` says so. The catalogue is read as the
// program reads it.
class AtomicWriteFolder : public Folder {
 public:
  AtomicWriteFolder(std::filesystem::path directory, bool replace);

  std::unique_ptr<CatalogueSource> OpenForReading(const std::string& name) override;
  std::unique_ptr<DateListSink> CreateForWriting(const std::string& name) override;

  // Where the file `name` of this folder lies.
  std::filesystem::path PathOf(const std::string& name) const;

 private:
  std::filesystem::path directory_;
  StdioFolder reading_;
  bool replace_;
};

}  // namespace quill
