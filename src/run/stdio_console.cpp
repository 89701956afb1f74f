/*
 * Reads and writes console lines over two C streams and fails with a system error when a stream
 * does.
 */
#include "run/stdio_console.h"

#include <cerrno>

#include "base/system_error.h"

namespace quill {

void StdioConsole::WriteLine(std::string_view text) {
  pending_.assign(text);
  pending_ += "\r\n";
  // Cleared first, so that a failure that sets no number is not reported with a stale one.
  errno = 0;
  if (std::fwrite(pending_.data(), 1, pending_.size(), output_) != pending_.size() ||
      std::fflush(output_) != 0) {
    FailWithSystemError("standard output cannot be written", errno);
  }
}

bool StdioConsole::ReadLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    errno = 0;
    const int c = std::getc(input_);
    if (c == EOF) {
      if (std::ferror(input_) != 0) FailWithSystemError("standard input cannot be read", errno);
      break;
    }
    any = true;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += static_cast<char>(c);
  }
  // True for a last line without its line feed, false at a bare end of input.
  return any;
}

}  // namespace quill
