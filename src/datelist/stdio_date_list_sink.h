#pragma once

#include <memory>
#include <string>

#include "base/date_list_sink.h"

namespace quill {

// Creates (or empties) the file at `path` for writing, unbuffered (the writer
// brings its own large buffer); `name` names it in diagnostics. Throws
// FatalError when it cannot.
std::unique_ptr<DateListSink> CreateDateListFile(const std::string& path, const std::string& name);

}  // namespace quill
