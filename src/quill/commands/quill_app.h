#pragma once

#include <string>
#include <vector>

namespace quill {

// quill's whole run for one command line (`arguments` in UTF-8, the
// program's name first): the command chosen, run, and every message of its
// end written to standard error. Returns the exit status: 0 success, 1 bad
// input or a failure, 2 a command line that cannot be run.
int RunQuill(const std::vector<std::string>& arguments);

}  // namespace quill
