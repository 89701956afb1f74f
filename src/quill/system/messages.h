#pragma once

#include <string_view>

namespace quill {

// Writes one line to standard error, "quill: " and `text`: a summary, a
// warning, a diagnostic. Standard error is for people: a failure to write
// there is ignored.
void WriteMessage(std::string_view text);

}  // namespace quill
