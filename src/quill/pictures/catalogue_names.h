#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "catalogue/catalogue_format.h"

namespace quill {

// The place of the first control character (a byte below 32, or 127: CR,
// LF, TAB, ...) in `name`, or npos. Such a byte would break the catalogue's
// fixed columns.
std::size_t FindControlCharacter(std::string_view name);

// `text` with every control character shown as '?', for a message.
std::string MaskControlCharacters(std::string_view text);
// The same in single quotes: 'Station A'.
std::string Quoted(std::string_view text);

// "the name 'a?b' holds a control character (0x09)", for a message about
// the name with the byte at `at`.
std::string DescribeControlCharacter(std::string_view name, std::size_t at);

// Copies `name`, of at most 25 bytes, to `to` in pieces of fixed size,
// which need no call: the hot paths copy millions of names.
inline void CopyName(char* to, std::string_view name) {
  const char* from = name.data();
  const std::size_t size = name.size();
  // Two pieces, which may overlap.
  if (size >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + size - 16, from + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else {
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  }
}

// `name` cut to at most `width` bytes, never inside a UTF-8 character: a
// cut that would fall after the lead byte of a character falls before it.
std::string_view CutName(std::string_view name, std::size_t width = kNameWidth);

}  // namespace quill
