#pragma once

#include <memory>
#include <string>

#include "base/catalogue_source.h"
#include "base/date_list_sink.h"

namespace quill {

// The working folder as the run sees it: the one file it reads and the one
// file it writes. The program's own implementation is the current directory;
// tests and fuzz targets hand in a folder held in memory.
class Folder {
 public:
  virtual ~Folder() = default;
  // Null when the file cannot be opened for reading, whatever the cause.
  virtual std::unique_ptr<CatalogueSource> OpenForReading(const std::string& name) = 0;
  // Creates the file empty, or empties it; throws FatalError when it cannot.
  virtual std::unique_ptr<DateListSink> CreateForWriting(const std::string& name) = 0;
};

}  // namespace quill
