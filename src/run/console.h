#pragma once

#include <string>
#include <string_view>

namespace quill {

// Standard input and output as the dialogue sees them.
class Console {
 public:
  virtual ~Console() = default;
  // Writes the bytes of one line (without its line end) followed by CR LF and
  // makes them visible at once. Throws FatalError when the write fails.
  virtual void WriteLine(std::string_view text) = 0;
  // Reads the next input line without its line end (LF, or CR LF). Returns
  // false at the end of input before any byte of a line; throws FatalError on
  // a read error.
  virtual bool ReadLine(std::string& line) = 0;
};

}  // namespace quill
