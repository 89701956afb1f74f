#include "base/stable_storage.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quill {

int FlushToStableStorage(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) return errno != 0 ? errno : EIO;
#ifdef _WIN32
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands out the handle as an integer
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  if (GetFileType(handle) != FILE_TYPE_DISK) return 0;
  return FlushFileBuffers(handle) != 0 ? 0 : EIO;
#else
  if (fsync(fileno(file)) == 0) return 0;
  const int error = errno;
  // A device or a pipe cannot be synchronised: it holds nothing to lose.
  if (error == EINVAL || error == ENOTSUP) return 0;
#if EOPNOTSUPP != ENOTSUP
  if (error == EOPNOTSUPP) return 0;
#endif
  return error;
#endif
}

}  // namespace quill
