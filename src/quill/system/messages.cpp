/*
 * Each message is put together whole and handed to standard error in one write, and a count takes
 * the singular word only at exactly 1.
 */
#include "quill/system/messages.h"

#include <cstdio>
#include <string>

namespace quill {

void WriteMessage(std::string_view text) {
  std::string line = "quill: ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::string CountOf(std::uint64_t count, std::string_view one, std::string_view many) {
  std::string text = std::to_string(count);
  text += ' ';
  text += count == 1 ? one : many;
  return text;
}

}  // namespace quill
