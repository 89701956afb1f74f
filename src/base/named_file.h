#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quill {

// Opens the file at `path` with a stdio `mode` ("rb", "wb"), the path given
// as UTF-8 text on every system: on Windows, whose own paths are UTF-16, it
// is converted, so that a folder named "Saison été" opens there too. Null
// when the file cannot be opened, with errno set.
std::FILE* OpenNamedFile(const std::string& path, const char* mode);

// The path of the file `name` in `folder`, both UTF-8: `name` as it stands
// when `folder` is empty (the working folder), else the two with a '/'
// between them, which separates on Windows as well, unless `folder` ends
// in a separator already. The one way both programs join a folder and a
// name, so that a path is written alike in every message.
std::string PathInFolder(std::string_view folder, std::string_view name);

// Removes the file at `path` (UTF-8); whether it is gone.
bool RemoveNamedFile(const std::string& path);

}  // namespace quill
