#pragma once

#include <cstdio>

namespace quill {

// Hands what the C library still holds of `file` to the system and asks the
// system to put the file's bytes on stable storage (fsync on POSIX,
// FlushFileBuffers on Windows), so that a file reported as written survives
// a power cut. Returns 0, or the errno of the failure. A stream that is no
// file on disk (a device, a pipe, a console) has nothing to put there; that
// is no failure either.
int FlushToStableStorage(std::FILE* file);

}  // namespace quill
