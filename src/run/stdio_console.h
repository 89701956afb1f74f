#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "run/console.h"

namespace quill {

// The console over the process's standard input and output. Each line is
// written whole with its CR LF and flushed at once.
class StdioConsole : public Console {
 public:
  StdioConsole(std::FILE* input, std::FILE* output) : input_(input), output_(output) {}

  void WriteLine(std::string_view text) override;
  bool ReadLine(std::string& line) override;

 private:
  std::FILE* input_;
  std::FILE* output_;
  std::string pending_;
};

}  // namespace quill
