#pragma once

#include <memory>
#include <string>

#include "base/date_list_sink.h"

namespace quill {

// Creates (or empties) a file of the working folder for writing, unbuffered
// (the writer brings its own large buffer); throws FatalError when it cannot.
std::unique_ptr<DateListSink> CreateDateListFile(const std::string& name);

}  // namespace quill
