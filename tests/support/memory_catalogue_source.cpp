/*
 * Copies successive pieces of the string from a moving offset.
 */
#include "support/memory_catalogue_source.h"

#include <algorithm>
#include <cstring>

namespace quill::test_support {

std::size_t MemoryCatalogueSource::ReadSome(char* destination, std::size_t capacity) {
  // The string may have shrunk below the offset since the last read; the subtraction below would
  // then wrap.
  if (offset_ >= bytes_.size()) return 0;
  std::size_t got = std::min(capacity, bytes_.size() - offset_);
  if (largest_read_ != 0) got = std::min(got, largest_read_);
  std::memcpy(destination, bytes_.data() + offset_, got);
  offset_ += got;
  return got;
}

void MemoryCatalogueSource::Rewind() {
  offset_ = 0;
  ++rewinds_;
}

}  // namespace quill::test_support
