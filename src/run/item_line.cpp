/*
 * Builds a console line in one pass, looking back at the previous item to decide whether a blank
 * goes between.
 */
#include "run/item_line.h"

#include <array>

#include "datelist/integer_field.h"

namespace quill {

std::string ComposeItemLine(std::initializer_list<ConsoleLineItem> items) {
  constexpr std::size_t kNumberWidth = 12;
  // Only an empty list gives an empty line; a single empty text still gives the leading blank.
  if (items.size() == 0) return {};
  std::string line = " ";
  const ConsoleLineItem* previous = nullptr;
  for (const ConsoleLineItem& item : items) {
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
