#include "base/iso_date.h"

namespace quill {
namespace {

// `value` in `digits` digits, zero-padded, when it has no more of them and
// no sign; otherwise as it is.
void AppendField(int value, int digits, std::string& text) {
  const int limit = digits == 4 ? 10000 : 100;
  if (value < 0 || value >= limit) {
    text += std::to_string(value);
    return;
  }
  std::array<char, 4> field{};
  if (digits == 4) {
    iso_date_internal::PutDigitPair(field.data(), value / 100);
    iso_date_internal::PutDigitPair(field.data() + 2, value % 100);
  } else {
    iso_date_internal::PutDigitPair(field.data(), value);
  }
  text.append(field.data(), static_cast<std::size_t>(digits));
}

}  // namespace

void AppendIsoDate(int year, int month, int day, std::string& text) {
  AppendField(year, 4, text);
  text += '-';
  AppendField(month, 2, text);
  text += '-';
  AppendField(day, 2, text);
}

std::string IsoDate(int year, int month, int day) {
  std::string text;
  AppendIsoDate(year, month, day, text);
  return text;
}

}  // namespace quill
