#pragma once

#include <string>

#include "base/file_source.h"

namespace quill {

// A table file that quill reads, opened by its UTF-8 path and read in the
// reader's blocks (unbuffered beneath them). Every failure throws
// FatalError naming the file as `path` says it.
class TableFile : public FileSource {
 public:
  explicit TableFile(const std::string& path);
};

}  // namespace quill
