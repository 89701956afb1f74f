#include "base/named_file.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>

#include <cwchar>
#endif

namespace quill {

#ifdef _WIN32
namespace {

std::wstring WideFromUtf8(const std::string& text) {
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

bool RemoveNamedFile(const std::string& path) {
#ifdef _WIN32
  return _wremove(WideFromUtf8(path).c_str()) == 0;
#else
  return std::remove(path.c_str()) == 0;
#endif
}

}  // namespace quill
