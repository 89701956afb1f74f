/*
 * Converts between 32-bit integers and right-aligned, blank-padded text columns, with asterisks
 * standing for a value too wide for its field.
 */
#include "datelist/integer_field.h"

#include <array>
#include <cstring>

namespace quill {

void RenderIntegerField(std::int32_t value, std::size_t width, char* out) {
  std::array<char, 10> digits{};  // a 32-bit magnitude has at most ten
  std::size_t count = 0;
  // The magnitude as unsigned, so that the most negative value has its ten digits.
  std::uint32_t magnitude =
      value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // The test comes last so that 0 still yields one digit.
  do {
    // Digits come out lowest first and are later laid down from the right edge: -45 in width 5
    // stores 5, 4 and gives two blanks, then -45.
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t needed = count + (value < 0 ? 1U : 0U);
  if (needed > width) {
    std::memset(out, '*', width);
    return;
  }
  std::memset(out, ' ', width);
  char* at = out + width;
  for (std::size_t i = 0; i < count; ++i) *--at = digits[i];
  if (value < 0) *--at = '-';
}

std::optional<std::int32_t> ReadIntegerField(std::string_view field) {
  std::size_t at = field.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  const bool negative = field[at] == '-';
  if (negative) ++at;
  if (at == field.size()) return std::nullopt;
  std::int32_t value = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return std::nullopt;
    // Nine digits reach at most 999999999, so a field within the nine-column limit cannot
    // overflow.
    value = value * 10 + (field[at] - '0');
  }
  return negative ? -value : value;
}

}  // namespace quill
