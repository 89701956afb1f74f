#pragma once

#include <stdexcept>
#include <string>

namespace quill {

// A command line that cannot be run as it stands, found after parsing (an
// option that one kind of source needs and another does not, say). It ends
// quill like a parse error: the message, a pointer to --help, status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quill
