#include "quill/system/quill_platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace quill {
namespace {

#ifdef _WIN32
UINT console_code_page = 0;

// The console is the user's: it gets its own code page back.
void RestoreConsole() {
  if (console_code_page != 0) SetConsoleOutputCP(console_code_page);
}

void ShowUtf8OnConsole() {
  console_code_page = GetConsoleOutputCP();
  if (console_code_page != 0 && SetConsoleOutputCP(CP_UTF8) != 0) std::atexit(RestoreConsole);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (error != INVALID_HANDLE_VALUE && GetConsoleMode(error, &mode) != 0) {
    SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}
#endif

}  // namespace

void PrepareQuillPlatform() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ShowUtf8OnConsole();
#endif
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace quill
