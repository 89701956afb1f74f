#pragma once

#include <memory>
#include <string>

#include "base/catalogue_source.h"

namespace quill {

// Opens the file at `path` (UTF-8) for reading, unbuffered (the reader brings its own
// large buffer); `name` names it in diagnostics. Null when the file is
// missing, unreadable or not a regular file's content (a folder opens on some
// systems but cannot be read).
std::unique_ptr<CatalogueSource> OpenCatalogueFile(const std::string& path,
                                                   const std::string& name);

}  // namespace quill
