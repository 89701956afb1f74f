/*
 * Opens, creates and removes files by UTF-8 path, converting the path to UTF-16 first on Windows.
 * CreateNamedFile and RemoveNamedFile keep the caller's UnfinishedFile in step with the disk: the
 * path is noted before the file is created and forgotten after a failed creation or a removal,
 * within a StopHold. A successful creation leaves it noted, so the caller has to forget it once
 * the file is finished.
 */
#include "base/named_file.h"

#include <fcntl.h>

#include <cerrno>

#include "base/unfinished_files.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "base/system_error.h"
#else
#include <unistd.h>
#endif

namespace quill {

#ifdef _WIN32
namespace {

std::wstring WideFromUtf8(const std::string& text) {
  // The length is passed without a terminating zero, so size counts the text alone: "Saison été"
  // is 12 bytes and 10 units. Empty text gives 0 and an empty string.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace
#endif

std::FILE* OpenNamedFile(const std::string& path, const char* mode) {
  errno = 0;
#ifdef _WIN32
  const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(WideFromUtf8(path).c_str(), wide_mode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty()) return std::string(name);
  const char last = path.back();
#ifdef _WIN32
  const bool separated = last == '/' || last == '\\' || last == ':';
#else
  const bool separated = last == '/';
#endif
  if (!separated) path += '/';
  path += name;
  return path;
}

std::FILE* CreateNamedFile(const std::string& path, ExistingFile existing,
                           UnfinishedFile& unfinished) {
#ifdef _WIN32
  // Converted before the span begins, since nothing in a span may allocate memory.
  const std::wstring wide = WideFromUtf8(path);
  HANDLE handle = INVALID_HANDLE_VALUE;
  {
    const StopHold hold;
    if (!unfinished.Note(wide.c_str())) return nullptr;
    handle = CreateFileW(wide.c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         existing == ExistingFile::kRefused ? CREATE_NEW : CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const int error = ErrnoFromWindowsError(GetLastError());
      unfinished.Forget();
      errno = error;
      return nullptr;
    }
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime takes the handle as an integer
  const int descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
  std::FILE* file = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
  if (file == nullptr) {
    const int error = errno != 0 ? errno : EMFILE;
    // The descriptor owns the handle once it is made, so closing it closes both; without a
    // descriptor the handle itself must be closed.
    if (descriptor >= 0) {
      _close(descriptor);
    } else {
      CloseHandle(handle);
    }
    RemoveNamedFile(path, unfinished);
    errno = error;
  }
  return file;
#else
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | (existing == ExistingFile::kRefused ? O_EXCL : O_TRUNC);
  int descriptor = -1;
  {
    const StopHold hold;
    if (!unfinished.Note(path.c_str())) return nullptr;
    errno = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes the mode as a variadic argument
    descriptor = open(path.c_str(), flags, 0666);
    // With kRefused and a file already there, open fails with EEXIST. Forgetting the path in the
    // same span keeps a stop from removing that older file, and errno is carried across Forget for
    // the caller.
    if (descriptor < 0) {
      const int error = errno;
      unfinished.Forget();
      errno = error;
      return nullptr;
    }
  }
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(descriptor);
    RemoveNamedFile(path, unfinished);
    errno = error;
  }
  return file;
#endif
}

bool RemoveNamedFile(const std::string& path, UnfinishedFile& unfinished) {
#ifdef _WIN32
  const std::wstring wide = WideFromUtf8(path);
  const StopHold hold;
  const bool removed = _wremove(wide.c_str()) == 0;
#else
  const StopHold hold;
  const bool removed = std::remove(path.c_str()) == 0;
#endif
  // The entry is freed even when the removal failed, so a later stop does not try this path again.
  unfinished.Forget();
  return removed;
}

}  // namespace quill
