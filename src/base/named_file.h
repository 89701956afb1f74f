#pragma once

#include <cstdio>
#include <string>

namespace quill {

// Opens the file at `path` with a stdio `mode` ("rb", "wb"), the path given
// as UTF-8 text on every system: on Windows, whose own paths are UTF-16, it
// is converted, so that a folder named "Saison été" opens there too. Null
// when the file cannot be opened, with errno set.
std::FILE* OpenNamedFile(const std::string& path, const char* mode);

// Removes the file at `path` (UTF-8); whether it is gone.
bool RemoveNamedFile(const std::string& path);

}  // namespace quill
