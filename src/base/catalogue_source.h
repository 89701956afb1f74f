#pragma once

#include "base/byte_source.h"

namespace quill {

// The bytes of an opened catalogue, which a run reads twice: a ByteSource
// that can go back to its first byte, and is closed when the run is done
// with it. Every operation reports a system error by throwing FatalError.
class CatalogueSource : public ByteSource {
 public:
  // The next read starts at the first byte again.
  virtual void Rewind() = 0;
  virtual void Close() = 0;
};

}  // namespace quill
