#include <string>
#include <vector>

#include "base/unfinished_files.h"
#include "quill/commands/quill_app.h"
#include "quill/system/child_processes.h"
#include "run/platform_setup.h"

#ifdef _WIN32
#include "quill/system/file_paths.h"
#endif

namespace {

// quill's messages are UTF-8 lines ending in LF, and its progress line is
// redrawn in place.
constexpr quill::ConsoleSetup kQuillConsole{.binary_errors = true, .utf8 = true};

// Both programs' platform; a run of quill that is stopped from outside stops
// the ExifTool processes it started, too.
void PrepareQuill() {
  quill::PreparePlatform(kQuillConsole);
  quill::AddStopAction(quill::StopRunningChildProcesses);
}

}  // namespace

#ifdef _WIN32
// The arguments come as the system's UTF-16 and go on as UTF-8.
int wmain(int argc, wchar_t** argv) {
  PrepareQuill();
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(quill::Utf8FromWide(argv[i]));
  return quill::RunQuill(arguments);
}
#else
int main(int argc, char** argv) {
  PrepareQuill();
  return quill::RunQuill(std::vector<std::string>(argv, argv + argc));
}
#endif
