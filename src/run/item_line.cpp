#include "run/item_line.h"

#include <array>

#include "datelist/integer_field.h"

namespace quill {

std::string ComposeItemLine(std::initializer_list<Item> items) {
  constexpr int kNumberWidth = 12;
  if (items.size() == 0) return {};
  std::string line = " ";
  const Item* previous = nullptr;
  for (const Item& item : items) {
    if (previous != nullptr && (previous->is_number || item.is_number)) line += ' ';
    if (item.is_number) {
      std::array<char, kNumberWidth> field{};
      RenderIntegerField(item.number, kNumberWidth, field.data());
      line.append(field.data(), field.size());
    } else {
      line += item.text;
    }
    previous = &item;
  }
  return line;
}

}  // namespace quill
