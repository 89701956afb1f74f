/*
 * Sets up the process's streams and console, and counts the processors it may use.
 * PrepareQuillPlatform changes state of the whole process, so it belongs before the first input or
 * output.
 */
#include "quill/system/quill_platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <sched.h>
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
  // The exit handler is registered only if the switch to UTF-8 worked, so a console left unchanged
  // is not touched at exit.
  if (console_code_page != 0 && SetConsoleOutputCP(CP_UTF8) != 0) std::atexit(RestoreConsole);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails when standard error is redirected to a file or pipe, which then keeps its
  // settings.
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

unsigned CountProcessors() {
#ifdef _WIN32
  const DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return count > 0 ? static_cast<unsigned>(count) : 1U;
#else
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // A process bound to 2 of 16 processors gets 2 here, where sysconf would say 16.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<unsigned>(count) : 1U;
#endif
}

}  // namespace quill
