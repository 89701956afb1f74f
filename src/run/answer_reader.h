#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

class Console;

// Reads one answer from the console: the value it gives, or nothing for an
// answer that gives no value (a comma, a slash, a repeat factor with nothing
// after it). Each answer starts on a new line, lines of blanks and tabs are
// passed over, and the rest of the line after the value is discarded. Throws
// FatalError for an answer that is not a value and at the end of input.
std::optional<std::int32_t> ReadAnswer(Console& console);

// Takes the answer from a line whose first byte is its first significant
// character; throws FatalError when it is not a value.
std::optional<std::int32_t> TakeAnswer(std::string_view text);

}  // namespace quill
