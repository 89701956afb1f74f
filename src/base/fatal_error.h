#pragma once

#include <stdexcept>
#include <string>

namespace quill {

// The one way a run ends early: thrown wherever a fatal condition is met,
// with the whole diagnostic, it travels up to the one place of each program
// that writes it to standard error: MAIN (status 127) and quill's RunQuill
// (status 1). On the way only the date list writer catches it, to remove a
// list cut short and say so, and throws it on; and quill's RunInFolder,
// where a command goes on with its next folder after one that failed.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& diagnostic) : std::runtime_error(diagnostic) {}
};

}  // namespace quill
