#pragma once

#include <memory>
#include <string>

#include "base/folder.h"
#include "quill/system/output_file.h"
#include "run/stdio_folder.h"

namespace quill {

// A folder of the file system in which the run's date list is written as a
// file that users keep (OutputFile): under a temporary name, flushed and
// renamed into place once it is complete, so that an earlier "DateList.txt"
// stays as it was until then and after a failed run. The date list's file
// is opened with the folder, so that an existing one (without `force`) and
// a folder that cannot take one are refused before the catalogue is read.
// The catalogue is read as the program reads it.
class AtomicWriteFolder : public Folder {
 public:
  // `directory` is UTF-8, as StdioFolder takes it.
  AtomicWriteFolder(const std::string& directory, bool force);

  std::unique_ptr<CatalogueSource> OpenForReading(const std::string& name) override;
  // The date list's file opened beforehand; any other file is opened now.
  std::unique_ptr<DateListSink> CreateForWriting(const std::string& name) override;

 private:
  std::unique_ptr<OutputFile> Open(const std::string& name) const;

  StdioFolder folder_;
  bool force_;
  std::unique_ptr<OutputFile> date_list_;
};

}  // namespace quill
