#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

// Writes one line to standard error, "quill: " and `text`: a summary, a
// warning, a diagnostic. Standard error is for people: a failure to write
// there is ignored.
void WriteMessage(std::string_view text);

// "1 location", "4 locations": `count` and the word of `one` or `many`
// that goes with it.
std::string CountOf(std::uint64_t count, std::string_view one, std::string_view many);

}  // namespace quill
