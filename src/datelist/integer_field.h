#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

// Writes `value` right-aligned in `width` columns at `out`: blanks, a minus
// sign when negative (never a plus), the decimal digits without leading
// zeros. A value whose sign and digits need more than `width` columns fills
// the field with asterisks. Writes exactly `width` bytes.
void RenderIntegerField(std::int32_t value, std::size_t width, char* out);

// Reads a field of at most 9 columns as RenderIntegerField writes it:
// blanks, perhaps a minus sign, then digits up to the field's end. Nothing
// when it is not one (asterisks among them).
std::optional<std::int32_t> ReadIntegerField(std::string_view field);

}  // namespace quill
