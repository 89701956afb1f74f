#include "datelist/integer_field.h"

#include <array>
#include <cstring>

namespace quill {

void RenderIntegerField(std::int32_t value, int width, char* out) {
  std::array<char, 10> digits{};  // a 32-bit magnitude has at most ten
  std::size_t count = 0;
  // The magnitude as unsigned, so that the most negative value has its ten digits.
  std::uint32_t magnitude =
      value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t needed = count + (value < 0 ? 1U : 0U);
  const auto columns = static_cast<std::size_t>(width);
  if (needed > columns) {
    std::memset(out, '*', columns);
    return;
  }
  std::memset(out, ' ', columns);
  char* at = out + columns;
  for (std::size_t i = 0; i < count; ++i) *--at = digits[i];
  if (value < 0) *--at = '-';
}

}  // namespace quill
