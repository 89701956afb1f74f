#include "run/platform_setup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "base/unfinished_files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>

#include <array>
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
  if (console_code_page != 0 && SetConsoleOutputCP(CP_UTF8) != 0) {
    std::atexit(RestoreConsole);
    AddStopAction(RestoreConsole);
  }
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (error != INVALID_HANDLE_VALUE && GetConsoleMode(error, &mode) != 0) {
    SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

// Runs on a thread of its own, which Windows starts for the event. The
// process ends at once, as Windows ends a program that Ctrl-C stops, but
// without calling into the libraries again: the thread the stop came upon
// may hold their locks.
BOOL WINAPI StopOnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  TakeStop();
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  for (;;) Sleep(INFINITE);
}

void HandleStops() { SetConsoleCtrlHandler(StopOnConsoleEvent, TRUE); }

#else

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

void StopOnSignal(int number) {
  TakeStop();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(number, &default_action, nullptr);
  // Blocked while its handler runs, the signal is taken, with its default
  // action, as soon as this thread lets it through.
  raise(number);
  sigset_t raised;
  sigemptyset(&raised);
  sigaddset(&raised, number);
  pthread_sigmask(SIG_UNBLOCK, &raised, nullptr);
}

void HandleStops() {
  struct sigaction stop {};
  stop.sa_handler = StopOnSignal;
  sigemptyset(&stop.sa_mask);
  for (const int number : kStopSignals) sigaddset(&stop.sa_mask, number);
  for (const int number : kStopSignals) {
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &stop, nullptr);
  }
}

#endif

}  // namespace

void PreparePlatform(const ConsoleSetup& console) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  if (console.binary_errors) _setmode(_fileno(stderr), _O_BINARY);
  if (console.utf8) ShowUtf8OnConsole();
#else
  static_cast<void>(console);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  HandleStops();
}

void WriteDiagnostic(const char* message) {
  std::fprintf(stderr, "quillanderby: %s\n", message);
  std::fflush(stderr);
}

}  // namespace quill
