#include "quill/system/new_file.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "base/named_file.h"
#include "quill/system/file_paths.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace quill {
namespace {

constexpr int kAttempts = 100;

// Creates `path`, which must not exist yet, for writing bytes; null when it
// exists already (errno EEXIST) or cannot be made.
std::FILE* CreateFile(const std::filesystem::path& path) {
  errno = 0;
#ifdef _WIN32
  const int descriptor =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes the mode as a variadic argument
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
  if (descriptor < 0) return nullptr;
#ifdef _WIN32
  std::FILE* file = _fdopen(descriptor, "wb");
#else
  std::FILE* file = fdopen(descriptor, "wb");
#endif
  if (file == nullptr) {
    const int error = errno;
#ifdef _WIN32
    _close(descriptor);
#else
    close(descriptor);
#endif
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    errno = error;
  }
  return file;
}

}  // namespace

NewFile CreateNewFile(const std::filesystem::path& folder, std::string_view stem) {
  NewFile made;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    made.path = PathFromUtf8(
        PathInFolder(Utf8FromPath(folder), std::string(stem) + std::to_string(attempt)));
    made.file = CreateFile(made.path);
    if (made.file != nullptr || errno != EEXIST) return made;
  }
  return made;
}

int ProcessNumber() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

}  // namespace quill
