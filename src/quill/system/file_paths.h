#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// Paths as quill takes them from the command line, reads them from tables
// and shows them in messages: UTF-8 text on every system. On Windows the
// system's own paths are UTF-16; these turn one into the other.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

// Opens a file with a stdio `mode` ("rb", "wb", ...), by its UTF-8 path on
// every system. Null when it cannot be opened, with errno set.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// The whole of the file at `path` (UTF-8), for the files quill reads at
// once (a date list, a package's descriptor). Throws FatalError, naming the
// file by `path`, when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

#ifdef _WIN32
// A UTF-16 text of the system (a command-line argument) as UTF-8.
std::string Utf8FromWide(const wchar_t* text);
#endif

}  // namespace quill
