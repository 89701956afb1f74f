/*
 * Finds the bytes that would break a catalogue line's columns, words messages about them, and cuts
 * long names. The masking tests each byte through FindControlCharacter, so what is refused and
 * what is shown as '?' agree. The caller's text is left as it is.
 */
#include "quill/pictures/catalogue_names.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quill {

std::size_t FindControlCharacter(std::string_view name) {
  // Eight bytes at a time first: whether any is below 32 (its high bit
  // set by the subtraction's borrow) or is 127.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, 8);
    const std::uint64_t deletes = word ^ (kOnes * 0x7F);
    // `& ~word` drops bytes of 128 and more, so UTF-8 text passes. A hit only ends this loop; the
    // bytewise loop below finds its place.
    if (((((word - kOnes * 0x20) & ~word) | ((deletes - kOnes) & ~deletes)) & kHighBits) != 0) {
      break;
    }
  }
  for (; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x20 || byte == 0x7F) return at;
  }
  return std::string_view::npos;
}

std::string MaskControlCharacters(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (FindControlCharacter(std::string_view(&c, 1)) == 0) c = '?';
  }
  return shown;
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += MaskControlCharacters(text);
  quoted += '\'';
  return quoted;
}

std::string DescribeControlCharacter(std::string_view name, std::size_t at) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(name[at]);
  const std::array<char, 2> code = {kDigits[byte >> 4], kDigits[byte & 0xF]};
  return "the name " + Quoted(name) + " holds a control character (0x" +
         std::string(code.data(), code.size()) + ")";
}

std::string_view CutName(std::string_view name, std::size_t width) {
  if (name.size() <= width) return name;
  // For width 25 and a two-byte character at bytes 24 and 25, name[25] continues it, so the cut
  // moves to 24.
  std::size_t cut = width;
  // A byte 10xxxxxx continues a character that began before it.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

}  // namespace quill
