#include <string>
#include <vector>

#include "quill/commands/quill_app.h"
#include "quill/system/quill_platform.h"

#ifdef _WIN32
#include "quill/system/file_paths.h"

// The arguments come as the system's UTF-16 and go on as UTF-8.
int wmain(int argc, wchar_t** argv) {
  quill::PrepareQuillPlatform();
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(quill::Utf8FromWide(argv[i]));
  return quill::RunQuill(arguments);
}
#else
int main(int argc, char** argv) {
  quill::PrepareQuillPlatform();
  return quill::RunQuill(std::vector<std::string>(argv, argv + argc));
}
#endif
