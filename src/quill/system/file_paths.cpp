#include "quill/system/file_paths.h"

#include <array>
#include <cerrno>
#include <memory>

#include "base/named_file.h"
#include "base/system_error.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quill {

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
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFile(PathFromUtf8(path), "rb"),
                                                             &std::fclose);
  if (!file) FailWithSystemError(path + " cannot be opened", errno);
  std::string bytes;
  std::array<char, std::size_t{1} << 16> block{};
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
    bytes.append(block.data(), got);
    if (got == block.size()) continue;
    if (std::ferror(file.get()) != 0) FailWithSystemError(path + " cannot be read", errno);
    return bytes;
  }
}

#ifdef _WIN32
std::string Utf8FromWide(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}
#endif

}  // namespace quill
