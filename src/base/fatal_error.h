#pragma once

#include <stdexcept>
#include <string>

namespace quill {

// The one way a run ends early: thrown wherever a fatal condition is met and
// caught only in MAIN, which writes the diagnostic to standard error and ends
// the process with status 127.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& diagnostic) : std::runtime_error(diagnostic) {}
};

}  // namespace quill
