#pragma once

#include <string>

namespace quill {

// The text of a system error number for a diagnostic: the system's own
// words, or "unknown error" when no number was set (a C library call that
// failed without setting errno). A caller clears errno before the call
// whose failure it describes.
std::string DescribeSystemError(int error);

#ifdef _WIN32
// The errno value that stands for a Windows error code (GetLastError), so
// that a failure reads as it does on other systems: EEXIST, EACCES, ENOENT,
// ENOSPC, ...; EIO for one without a match.
int ErrnoFromWindowsError(unsigned long error);
#endif

// Throws FatalError with "`what`: " and the text of `error`.
[[noreturn]] void FailWithSystemError(const std::string& what, int error);

}  // namespace quill
