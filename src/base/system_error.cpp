#include "base/system_error.h"

#include <cstring>

#include "base/fatal_error.h"

namespace quill {

std::string DescribeSystemError(int error) {
  return error != 0 ? std::strerror(error) : "unknown error";
}

void FailWithSystemError(const std::string& what, int error) {
  throw FatalError(what + ": " + DescribeSystemError(error));
}

}  // namespace quill
