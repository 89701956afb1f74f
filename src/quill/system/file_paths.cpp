/*
 * Converts paths between UTF-8 text and the system's own form, and opens and reads files by such
 * paths.
 */
#include "quill/system/file_paths.h"

#include <array>
#include <cerrno>

#include "base/file_source.h"
#include "base/named_file.h"
#include "base/system_error.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quill {

// The char8_t string makes the path constructor take the bytes as UTF-8; plain char would be read
// in the system's narrow encoding on Windows.
std::filesystem::path PathFromUtf8(std::string_view text) {
  return {std::u8string(text.begin(), text.end())};
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return OpenNamedFile(Utf8FromPath(path), mode);
}

std::string ReadWholeFile(const std::string& path) {
  std::FILE* file = OpenFile(PathFromUtf8(path), "rb");
  if (file == nullptr) FailWithSystemError(path + " cannot be opened", errno);
  FileSource source(file, path);
  std::string bytes;
  std::array<char, std::size_t{1} << 16> block{};
  while (const std::size_t got = source.ReadSome(block.data(), block.size())) {
    bytes.append(block.data(), got);
  }
  return bytes;
}

#ifdef _WIN32
std::string Utf8FromWide(const wchar_t* text) {
  // With a length of -1 the size counts the terminating zero, so 1 means an empty text and 0 a
  // failure; both give an empty string.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}
#endif

}  // namespace quill
