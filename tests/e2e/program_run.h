#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Whether the tests, and so the programs of the same build, are built with
// AddressSanitizer, which needs far more address space than a memory limit
// of a test allows and whose leak check cannot work under a tracer.
#if defined(__SANITIZE_ADDRESS__)
#define QUILL_E2E_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_E2E_ADDRESS_SANITIZER 1
#endif
#endif

namespace quill::e2e {

// Where the program's standard output goes.
enum class OutputTarget {
  kPipe,               // a pipe read by the test
  kFullDevice,         // /dev/full: every write fails with "no space left"
  kPipeWithoutReader,  // a pipe whose reading end is already closed
};

// A resource limit set in the child just before the program starts.
struct ResourceLimit {
  int resource;  // RLIMIT_FSIZE, RLIMIT_AS, ...
  rlim_t value;
};

struct LaunchOptions {
  OutputTarget output = OutputTarget::kPipe;
  std::vector<ResourceLimit> limits;
  // System calls (__NR_fsync, ...) that fail with EIO in the program, as on
  // a disk that fails under it: a seccomp filter set in the child just
  // before the program starts. Needs CanFailSystemCalls().
  std::vector<int> calls_failing_with_eio;
  // Variables set in the program's environment (name, value), over those
  // of the test.
  std::vector<std::pair<std::string, std::string>> environment;
};

// The exit status that Wine gives for a Windows program that Ctrl-C ends
// (STATUS_CONTROL_C_EXIT, 0xC000013A, of which the exit status keeps the low
// byte). Wine hands a SIGINT to such a program as Ctrl-C.
inline constexpr int kControlCExitStatus = 0x3A;

// Whether this system lets a test make system calls of the program fail
// (Linux on x86-64 or AArch64).
bool CanFailSystemCalls();

// How a run ended and what it wrote on its two output streams.
struct RunOutcome {
  std::string output;       // standard output, every byte
  std::string diagnostics;  // standard error, every byte
  std::string launch_error;
  bool timed_out = false;
  int wait_status = 0;

  // The exit status, or -1 when the process did not end by exiting.
  int ExitStatus() const;
  // The signal that ended the process, or 0 when none did.
  int Signal() const;
  // "exit status 127", "killed by signal 13", "timed out", ...
  std::string Describe() const;
};

// One run of the program: started at construction in `folder`, with pipes
// for standard input, output and error. Every wait is bounded by one
// deadline for the whole run, so a program that hangs fails its test
// instead of blocking it; at the deadline the process is killed.
class RunningProgram {
 public:
  static constexpr std::chrono::seconds kRunTimeout{60};

  RunningProgram(const std::vector<std::string>& command, const std::filesystem::path& folder,
                 const LaunchOptions& options);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Queues bytes for standard input; they are written while the test waits.
  void Send(std::string_view bytes);
  // Waits until standard output ends with `ending`. False when the program
  // ended, closed its output or ran out of time first.
  bool AwaitOutput(std::string_view ending);
  // Closes the test's end of the standard output pipe: the reader has gone.
  void DropOutputReader();
  // Waits, reading what the program writes, until `condition` holds. False
  // when the program ended or ran out of time first.
  bool AwaitCondition(const std::function<bool()>& condition);
  // Sends the signal `number` to the program (to its launcher, where one
  // runs it).
  void SendSignal(int number) const;
  // Sends what is queued, closes standard input, collects both output
  // streams and waits for the process to end.
  RunOutcome Finish();
  // The same with standard input left open: the process ends by itself
  // (a signal sent to it), not at the end of its input.
  RunOutcome AwaitEnd();

  const std::string& output() const { return outcome_.output; }

 private:
  void PumpOnce(int timeout_ms);
  RunOutcome Collect();
  bool TryReap();
  void DrainAfterExit();
  void KillNow();
  bool PastDeadline() const;

  pid_t pid_ = -1;
  bool reaped_ = false;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  std::string pending_input_;
  bool close_input_when_sent_ = false;
  std::chrono::steady_clock::time_point deadline_;
  RunOutcome outcome_;
};

// Waits until `condition` holds, looking every few milliseconds, for at most
// `limit`; whether it holds. For what a launcher finishes after the process
// it started has ended: Wine removes a file that a Windows program removed
// while the file was open only once it has closed the program's handles,
// a moment after the program's end is seen.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Runs the program once in `folder` with `input` on standard input.
RunOutcome RunProgram(const std::vector<std::string>& command, const std::filesystem::path& folder,
                      std::string_view input, const LaunchOptions& options = {});

}  // namespace quill::e2e
