#pragma once

#include "base/folder.h"

namespace quill {

// The current working directory.
class StdioFolder : public Folder {
 public:
  std::unique_ptr<CatalogueSource> OpenForReading(const std::string& name) override;
  std::unique_ptr<DateListSink> CreateForWriting(const std::string& name) override;
};

}  // namespace quill
