#pragma once

#include <cstdint>

namespace quill {

// Writes `value` right-aligned in `width` columns at `out`: blanks, a minus
// sign when negative (never a plus), the decimal digits without leading
// zeros. A value whose sign and digits need more than `width` columns fills
// the field with asterisks. Writes exactly `width` bytes.
void RenderIntegerField(std::int32_t value, int width, char* out);

}  // namespace quill
