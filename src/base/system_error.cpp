/*
 * Turns error numbers into text and exceptions. FailWithSystemError builds its message through
 * DescribeSystemError, which takes errno values, so a Windows code has to pass through
 * ErrnoFromWindowsError first.
 */
#include "base/system_error.h"

#include <cstring>

#include "base/fatal_error.h"

#ifdef _WIN32
#include <windows.h>

#include <cerrno>
#endif

namespace quill {

std::string DescribeSystemError(int error) {
  return error != 0 ? std::strerror(error) : "unknown error";
}

#ifdef _WIN32
int ErrnoFromWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    // A file that another program has open or locked reads as a permission failure, the same as
    // one on a write-protected disk.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    default:
      return EIO;
  }
}
#endif

void FailWithSystemError(const std::string& what, int error) {
  // With an error of 0 the message ends in "unknown error".
  throw FatalError(what + ": " + DescribeSystemError(error));
}

}  // namespace quill
