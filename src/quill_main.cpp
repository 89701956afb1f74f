#include <string>
#include <vector>

#include "quill/commands/quill_app.h"
#include "run/platform_setup.h"

#ifdef _WIN32
#include "quill/system/file_paths.h"
#endif

namespace {

// quill's messages are UTF-8 lines ending in LF, and its progress line is
// redrawn in place.
constexpr quill::ConsoleSetup kQuillConsole{.binary_errors = true, .utf8 = true};

}  // namespace

#ifdef _WIN32
// The arguments come as the system's UTF-16 and go on as UTF-8.
int wmain(int argc, wchar_t** argv) {
  quill::PreparePlatform(kQuillConsole);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(quill::Utf8FromWide(argv[i]));
  return quill::RunQuill(arguments);
}
#else
int main(int argc, char** argv) {
  quill::PreparePlatform(kQuillConsole);
  return quill::RunQuill(std::vector<std::string>(argv, argv + argc));
}
#endif
