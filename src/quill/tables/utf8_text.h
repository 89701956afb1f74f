#pragma once

#include <cstddef>
#include <string_view>

namespace quill {

// The length of the well-formed UTF-8 sequence that begins at `text[at]`:
// 1 to 4 bytes; 0 when the bytes there are no such sequence (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, a value
// past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text);

// The number of characters of `text`, each byte that is no part of a
// well-formed sequence counting as one.
std::size_t CountCharacters(std::string_view text);

}  // namespace quill
