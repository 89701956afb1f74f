/*
 * Plays a scripted user: each read takes the next line of input, and writes pile up in output.
 */
#include "support/memory_console.h"

namespace quill::test_support {

void MemoryConsole::WriteLine(std::string_view text) {
  output += text;
  output += "\r\n";
}

bool MemoryConsole::ReadLine(std::string& line) {
  // Runs before the end check, so the hook can still append input.
  if (before_read) before_read(output);
  line.clear();
  if (read_at_ >= input.size()) return false;
  const std::size_t feed = input.find('\n', read_at_);
  const std::size_t end = feed == std::string::npos ? input.size() : feed;
  line.assign(input, read_at_, end - read_at_);
  if (feed != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
  // For "5\r\n7" the position goes 0, 3, 4: the calls give "5", then "7", then false.
  read_at_ = feed == std::string::npos ? input.size() : feed + 1;
  return true;
}

}  // namespace quill::test_support
