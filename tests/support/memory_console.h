#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "run/console.h"

namespace quill::test_support {

// A console whose input is a string and whose output is collected, bytes
// exactly as the program writes them (each line with its CR LF).
class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(std::string input_bytes = {}) : input(std::move(input_bytes)) {}

  std::string input;
  std::string output;
  // Called before each read, with the output so far: lets a test act while
  // the program waits (change the catalogue after the question, say).
  std::function<void(const std::string& output_so_far)> before_read;

  void WriteLine(std::string_view text) override;
  bool ReadLine(std::string& line) override;

 private:
  std::size_t read_at_ = 0;
};

}  // namespace quill::test_support
