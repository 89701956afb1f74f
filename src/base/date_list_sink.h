#pragma once

#include <cstddef>

namespace quill {

// The bytes of the date list on their way to disk. Every operation reports a
// system error by throwing FatalError.
class DateListSink {
 public:
  virtual ~DateListSink() = default;
  virtual void Write(const char* bytes, std::size_t size) = 0;
  // Puts the file on stable storage and closes it; a failure here is a
  // failed write.
  virtual void Close() = 0;
  // Closes without caring for errors and removes the file, so that a list cut
  // short by a failed write is never taken for a complete one. Returns
  // whether the file is gone.
  virtual bool Discard() = 0;
};

}  // namespace quill
