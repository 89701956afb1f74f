#pragma once

#include <cstdio>
#include <string>

#include "quill/tables/csv_reader.h"

namespace quill {

// A table file that quill reads, opened by its UTF-8 path and read in the
// reader's blocks (unbuffered beneath them). Every failure throws
// FatalError naming the file as `path` says it.
class TableFile : public ByteSource {
 public:
  explicit TableFile(const std::string& path);
  ~TableFile() override;
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  std::size_t ReadSome(char* destination, std::size_t capacity) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace quill
