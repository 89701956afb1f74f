#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quill {

// One item of a console line: a text written unchanged, or a whole number
// written right-aligned in 12 columns.
struct ConsoleLineItem {
  ConsoleLineItem(const char* item_text)  // NOLINT(google-explicit-constructor)
      : text(item_text) {}
  ConsoleLineItem(std::int32_t item_number)
      : number(item_number), is_number(true) {}  // NOLINT(google-explicit-constructor)

  std::string_view text;
  std::int32_t number = 0;
  bool is_number = false;
};

// A console line of items: a blank in column 1, then the items, with one
// blank between two items unless both are texts. No line end is added.
std::string ComposeItemLine(std::initializer_list<ConsoleLineItem> items);

}  // namespace quill
