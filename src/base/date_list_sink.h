#pragma once

#include <cstddef>

namespace quill {

// The bytes of the date list on their way to disk. Every operation reports a
// system error by throwing FatalError.
//
// A sink owns its file from the moment the file is created: destroyed before
// Close has succeeded, it removes the file as Discard does. So no way out of
// a run (a failed write, a failed close, a failure of a later stage, any
// exception) leaves a date list that is not complete.
class DateListSink {
 public:
  virtual ~DateListSink() = default;
  virtual void Write(const char* bytes, std::size_t size) = 0;
  // Puts the file on stable storage and closes it; a failure here is a
  // failed write, and the file is still the sink's to remove.
  virtual void Close() = 0;
  // Closes without caring for errors and removes the file, so that a list cut
  // short by a failed write is never taken for a complete one. Returns
  // whether the file is gone.
  virtual bool Discard() = 0;
};

}  // namespace quill
