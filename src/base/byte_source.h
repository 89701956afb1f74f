#pragma once

#include <cstddef>

namespace quill {

// The bytes of a file, read in blocks: the one seam through which the
// readers of the catalogue and of tables see a file, so that tests and fuzz
// targets drive them from memory. A failure throws FatalError naming the
// file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes; returns 0 only at the end of the file.
  virtual std::size_t ReadSome(char* destination, std::size_t capacity) = 0;
};

}  // namespace quill
