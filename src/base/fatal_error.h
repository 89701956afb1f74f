#pragma once

#include <stdexcept>
#include <string>

namespace quill {

// The one way a run ends early: thrown wherever a fatal condition is met,
// it travels up to MAIN, which writes the diagnostic to standard error and
// ends the process with status 127. On the way only the date list writer
// catches it, to remove a list cut short and say so, and throws it on.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& diagnostic) : std::runtime_error(diagnostic) {}
};

}  // namespace quill
