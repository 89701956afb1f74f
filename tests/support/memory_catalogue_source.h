#pragma once

#include <cstddef>
#include <string>

#include "base/catalogue_source.h"

namespace quill::test_support {

// A catalogue held in memory, handed out in reads of at most `largest_read`
// bytes (0: as much as the reader asks for, as a local file does). It reads
// `bytes` as they stand at each read, so a test can change them between the
// passes as a user could change the file; they must outlive the source.
class MemoryCatalogueSource : public CatalogueSource {
 public:
  explicit MemoryCatalogueSource(const std::string& bytes, std::size_t largest_read = 0)
      : bytes_(bytes), largest_read_(largest_read) {}

  std::size_t ReadSome(char* destination, std::size_t capacity) override;
  void Rewind() override;
  void Close() override {}

  // How often the reader went back to the first byte.
  int rewinds() const { return rewinds_; }

 private:
  const std::string& bytes_;
  std::size_t largest_read_;
  std::size_t offset_ = 0;
  int rewinds_ = 0;
};

}  // namespace quill::test_support
