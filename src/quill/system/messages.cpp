#include "quill/system/messages.h"

#include <cstdio>
#include <string>

namespace quill {

void WriteMessage(std::string_view text) {
  std::string line = "quill: ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace quill
