/*
 * Wraps stdio calls, clearing errno before each so that Fail reports that call's own error; the
 * destructor alone ignores failure.
 */
#include "base/file_source.h"

#include <cerrno>
#include <utility>

#include "base/system_error.h"

namespace quill {

FileSource::FileSource(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

FileSource::~FileSource() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t FileSource::ReadSome(char* destination, std::size_t capacity) {
  errno = 0;
  const std::size_t got = std::fread(destination, 1, capacity, file_);
  // After a partial read the bytes are returned first; the error waits for a call that gets none.
  if (got == 0 && std::ferror(file_) != 0) Fail("cannot be read");
  return got;
}

void FileSource::Rewind() {
  std::clearerr(file_);
  errno = 0;
  if (std::fseek(file_, 0, SEEK_SET) != 0) Fail("cannot be read again from its start");
}

void FileSource::Close() {
  std::FILE* file = file_;
  // Cleared first, since even a failed fclose ends the stream and the destructor must not close it
  // again.
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) Fail("cannot be closed");
}

void FileSource::Fail(const char* what) const { FailWithSystemError(name_ + " " + what, errno); }

}  // namespace quill
