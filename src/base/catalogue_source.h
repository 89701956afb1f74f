#pragma once

#include <cstddef>

namespace quill {

// The bytes of an opened catalogue. The reader sees nothing else of the file,
// so its logic can be driven from memory. Every operation reports a system
// error by throwing FatalError.
class CatalogueSource {
 public:
  virtual ~CatalogueSource() = default;
  // Reads up to `capacity` bytes; returns 0 only at the end of the file.
  virtual std::size_t ReadSome(char* destination, std::size_t capacity) = 0;
  // The next read starts at the first byte again.
  virtual void Rewind() = 0;
  virtual void Close() = 0;
};

}  // namespace quill
