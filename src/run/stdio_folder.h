#pragma once

#include <string>

#include "base/folder.h"

namespace quill {

// A folder of the file system: the current working directory, or the
// directory at a given path. Diagnostics name the files alone ("DateList.txt
// cannot be written: ..."), whichever folder holds them.
class StdioFolder : public Folder {
 public:
  // The current working directory: names are opened as they stand.
  StdioFolder() = default;
  // The directory at `directory`, absolute or relative to the current one.
  explicit StdioFolder(std::string directory);

  std::unique_ptr<CatalogueSource> OpenForReading(const std::string& name) override;
  std::unique_ptr<DateListSink> CreateForWriting(const std::string& name) override;

  // The path under which the file `name` of this folder is opened.
  std::string PathOf(const std::string& name) const;

 private:
  std::string directory_;  // empty: the current working directory
};

}  // namespace quill
