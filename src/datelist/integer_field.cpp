#include "datelist/integer_field.h"

#include <cstring>

namespace quill {

void RenderIntegerField(std::int32_t value, int width, char* out) {
  char digits[11];
  int count = 0;
  // The magnitude as unsigned, so that the most negative value has its ten digits.
  std::uint32_t magnitude =
      value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int needed = count + (value < 0 ? 1 : 0);
  const auto columns = static_cast<std::size_t>(width);
  if (needed > width) {
    std::memset(out, '*', columns);
    return;
  }
  std::memset(out, ' ', columns);
  char* at = out + width;
  for (int i = 0; i < count; ++i) *--at = digits[i];
  if (value < 0) *--at = '-';
}

}  // namespace quill
