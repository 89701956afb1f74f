/*
 * Runs a program as a child process, under faults if asked, and collects its output and the way it
 * ended. The constructor makes the pipes, forks and waits until the child has either become the
 * program or reported why it could not. After that, bytes move only while a caller waits: Send
 * merely queues, and PumpOnce writes the queue and appends what arrives to outcome_. The waiting
 * methods alternate PumpOnce with TryReap, and once the process is reaped they drain the pipes
 * before judging or returning the result.
 */
#include "program_run.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

namespace quill::e2e {
namespace {

struct Pipe {
  // A value of -1 means no open descriptor; the helpers below and PumpOnce test for it.
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int ends[2];
  // Close-on-exec keeps the test's own ends out of the program. The copies that dup2 makes in the
  // child do not carry the flag, so streams 0 to 2 survive the exec.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  return {ends[0], ends[1]};
}

void CloseEnd(int& fd) {
  if (fd >= 0) close(fd);
  // Resetting to -1 makes a second call harmless; otherwise it could close an unrelated file that
  // has since been given the same number.
  fd = -1;
}

void SetNonBlocking(int fd) {
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads what is there now. False once the writing side has gone (or on an
// error), and the end is then closed.
bool ReadAvailable(int& fd, std::string& into) {
  char block[65536];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got > 0) {
      into.append(block, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // The pipe is empty but still has a writer. This is the way out for an open pipe, so the
    // descriptor must be non-blocking: a blocking read would hang here, beyond the reach of the
    // deadline.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    CloseEnd(fd);
    return false;
  }
}

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
// Zero stands for an unsupported architecture and makes CanFailSystemCalls return false.
constexpr std::uint32_t kAuditArch = 0;
#endif

// A seccomp filter that makes each of `calls` fail with EIO and lets every
// other call through; empty when there are no calls.
std::vector<sock_filter> FilterFailing(const std::vector<int>& calls) {
  if (calls.empty()) return {};
  // System call numbers differ between architectures, so the architecture is checked first: a
  // match jumps over the next instruction, anything else is allowed. Then the call number is
  // loaded for the comparisons that follow.
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (const int call : calls) {
    // On a match the next instruction returns the error; otherwise it is jumped over. Two calls
    // give 4 + 2 * 2 + 1 = 9 instructions.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  return filter;
}

// In the child, between fork and exec: only async-signal-safe calls. A
// failure is reported to the parent as an errno value through `report`.
[[noreturn]] void StartChild(const char* folder, int input, int output, int errors, int report,
                             const std::vector<ResourceLimit>& limits,
                             std::vector<sock_filter>& filter, char* const* argv,
                             char* const* environment) {
  int error = 0;
  if (chdir(folder) != 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(errors, 2) < 0) {
    error = errno;
  }
  for (const ResourceLimit& limit : limits) {
    // The hard limit is lowered along with the soft one, so an unprivileged program cannot raise
    // it again.
    const rlimit value{limit.value, limit.value};
    if (error == 0 && setrlimit(limit.resource, &value) != 0) error = errno;
  }
  if (error == 0 && !filter.empty()) {
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // Without this flag the kernel refuses a filter from an unprivileged process. The filter
    // already applies to the calls below, so listing one that the exec itself needs would make the
    // start fail.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
      error = errno;
    }
  }
  if (error == 0) {
    // The test ignores SIGPIPE; the program must meet the default actions,
    // since ignored signals stay ignored across exec.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask is inherited across exec too; a signal left blocked would stay pending
    // instead of ending the program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // So do the stop signals, which a test may send.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    // Returns only on failure. On success, close-on-exec shuts the report pipe, which tells the
    // parent that the program has started.
    execvpe(argv[0], argv, environment);
    error = errno;
  }
  [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
  // _exit skips the exit handlers and stream buffers copied from the test process. Tests also
  // expect 127 from the program itself, so the report, not this status, tells a failed start
  // apart.
  _exit(127);
}

// The test's environment with `changes` made: each "NAME=value".
std::vector<std::string> EnvironmentWith(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text(*variable);
    const std::string_view name = text.substr(0, text.find('='));
    // Dropping the inherited entry leaves no duplicate, of which a lookup might find the old value
    // first.
    if (std::none_of(changes.begin(), changes.end(),
                     [&](const auto& change) { return change.first == name; })) {
      variables.emplace_back(text);
    }
  }
  for (const auto& [name, value] : changes) variables.push_back(name + "=" + value);
  return variables;
}

}  // namespace

bool CanFailSystemCalls() { return kAuditArch != 0; }

int RunOutcome::ExitStatus() const {
  // A failed start and a timeout give -1 whatever the wait status holds, so neither can pass for a
  // status that a test expects.
  if (!launch_error.empty() || timed_out || !WIFEXITED(wait_status)) return -1;
  return WEXITSTATUS(wait_status);
}

int RunOutcome::Signal() const {
  // After a timeout the SIGKILL came from the test, so it is not reported as the program's own
  // death by signal.
  if (!launch_error.empty() || timed_out || !WIFSIGNALED(wait_status)) return 0;
  return WTERMSIG(wait_status);
}

std::string RunOutcome::Describe() const {
  if (!launch_error.empty()) return launch_error;
  if (timed_out) return "timed out and was killed";
  if (WIFEXITED(wait_status)) return "exit status " + std::to_string(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) {
    const int number = WTERMSIG(wait_status);
    return "killed by signal " + std::to_string(number) + " (" + strsignal(number) + ")";
  }
  return "ended with wait status " + std::to_string(wait_status);
}

// The deadline starts here, before the fork, so time the test spends between its calls counts
// against the run as well.
RunningProgram::RunningProgram(const std::vector<std::string>& command,
                               const std::filesystem::path& folder, const LaunchOptions& options)
    : deadline_(std::chrono::steady_clock::now() + kRunTimeout) {
  // A program that ends without reading all its input must not take the
  // test down with it when the rest is written.
  signal(SIGPIPE, SIG_IGN);

  Pipe input = MakePipe();
  Pipe errors = MakePipe();
  Pipe report = MakePipe();
  Pipe output;
  int child_output = -1;
  switch (options.output) {
    case OutputTarget::kPipe:
      output = MakePipe();
      child_output = output.write;
      break;
    case OutputTarget::kFullDevice:
      child_output = open("/dev/full", O_WRONLY | O_CLOEXEC);
      if (child_output < 0) throw std::system_error(errno, std::generic_category(), "/dev/full");
      break;
    case OutputTarget::kPipeWithoutReader:
      output = MakePipe();
      // Closed before the fork, so that neither process holds a reading end and the program's
      // first write already fails.
      CloseEnd(output.read);
      child_output = output.write;
      break;
  }

  // Everything that allocates is done before the fork, because the child may make only
  // async-signal-safe calls. The pointers refer to strings owned by `command` and `variables`,
  // which must stay unchanged until then.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const std::string folder_name = folder.string();
  std::vector<sock_filter> filter = FilterFailing(options.calls_failing_with_eio);
  const std::vector<std::string> variables = EnvironmentWith(options.environment);
  std::vector<char*> environment;
  for (const std::string& variable : variables) {
    environment.push_back(const_cast<char*>(variable.c_str()));
  }
  environment.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    StartChild(folder_name.c_str(), input.read, child_output, errors.write, report.write,
               options.limits, filter, argv.data(), environment.data());
  }
  // Saved at once, since the closes below may overwrite errno.
  const int fork_error = errno;
  // The parent must give up its copies of the child's ends. With the writing end of `report` still
  // open here, the read below would never see an end of file after a successful start.
  CloseEnd(input.read);
  CloseEnd(child_output);
  CloseEnd(errors.write);
  CloseEnd(report.write);
  if (pid_ < 0) {
    CloseEnd(input.write);
    CloseEnd(output.read);
    CloseEnd(errors.read);
    CloseEnd(report.read);
    throw std::system_error(fork_error, std::generic_category(), "fork");
  }

  int start_error = 0;
  ssize_t got;
  do {
    // Blocks until the child execs or fails: no bytes mean that the program has started, a whole
    // int is the errno of the step that failed.
    got = read(report.read, &start_error, sizeof start_error);
  } while (got < 0 && errno == EINTR);
  CloseEnd(report.read);
  if (got == static_cast<ssize_t>(sizeof start_error)) {
    outcome_.launch_error = "cannot start " + command.front() + " in " + folder_name + ": " +
                            std::strerror(start_error);
  }

  input_ = input.write;
  output_ = output.read;
  errors_ = errors.read;
  // Only the test's ends become non-blocking; the program's ends are separate and still block as
  // usual. An output without a reading end is -1 and is passed over.
  SetNonBlocking(input_);
  SetNonBlocking(output_);
  SetNonBlocking(errors_);
}

RunningProgram::~RunningProgram() {
  // A test that leaves early, on a failed assertion for instance, leaves neither a running program
  // nor a zombie behind.
  if (pid_ > 0 && !reaped_) KillNow();
  CloseEnd(input_);
  CloseEnd(output_);
  CloseEnd(errors_);
}

void RunningProgram::Send(std::string_view bytes) { pending_input_.append(bytes); }

bool RunningProgram::PastDeadline() const { return std::chrono::steady_clock::now() >= deadline_; }

void RunningProgram::KillNow() {
  kill(pid_, SIGKILL);
  while (waitpid(pid_, &outcome_.wait_status, 0) < 0 && errno == EINTR) {
  }
  // From here on the system may give the process number to another process, so it must not be
  // signalled again.
  reaped_ = true;
}

bool RunningProgram::TryReap() {
  if (reaped_) return true;
  // With WNOHANG the result is 0 while the process still runs, and the wait status is then not yet
  // meaningful.
  const pid_t got = waitpid(pid_, &outcome_.wait_status, WNOHANG);
  if (got == pid_) reaped_ = true;
  return reaped_;
}

void RunningProgram::PumpOnce(int timeout_ms) {
  // Closes only when the queue is empty, so the program gets every queued byte before it sees the
  // end of its input.
  if (input_ >= 0 && pending_input_.empty() && close_input_when_sent_) CloseEnd(input_);
  pollfd ends[3];
  nfds_t count = 0;
  // An idle input is left out: a pipe with room is always writable, and poll would return at once
  // each time.
  if (input_ >= 0 && !pending_input_.empty()) ends[count++] = {input_, POLLOUT, 0};
  if (output_ >= 0) ends[count++] = {output_, POLLIN, 0};
  if (errors_ >= 0) ends[count++] = {errors_, POLLIN, 0};
  if (count == 0) {
    // With no stream to watch, a short sleep keeps the callers' loops from spinning, yet lets them
    // notice the end of the process soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeout_ms, 10)));
    return;
  }
  if (poll(ends, count, timeout_ms) <= 0) return;
  for (nfds_t i = 0; i < count; ++i) {
    // A hang-up or error counts as well as data: the read or write below then finds out what
    // happened and closes the end.
    if (ends[i].revents == 0) continue;
    if (ends[i].fd == input_) {
      const ssize_t put = write(input_, pending_input_.data(), pending_input_.size());
      if (put > 0) {
        // A pipe may take only part: if 65536 of 100000 bytes go in, 34464 stay queued for the
        // next round.
        pending_input_.erase(0, static_cast<std::size_t>(put));
      } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
        pending_input_.clear();  // the program has stopped reading (EPIPE)
        CloseEnd(input_);
      }
    } else if (ends[i].fd == output_) {
      ReadAvailable(output_, outcome_.output);
    } else if (ends[i].fd == errors_) {
      ReadAvailable(errors_, outcome_.diagnostics);
    }
  }
}

bool RunningProgram::AwaitOutput(std::string_view ending) {
  // The output must stop at `ending`. If more text arrives in the same read, the match is missed,
  // so this suits a prompt after which the program waits.
  while (!outcome_.output.ends_with(ending)) {
    if (!outcome_.launch_error.empty() || output_ < 0 || PastDeadline()) return false;
    PumpOnce(50);
    if (TryReap()) {
      DrainAfterExit();
      // The last bytes may have been written after the pump, so the answer is taken only after the
      // drain.
      return outcome_.output.ends_with(ending);
    }
  }
  return true;
}

// What was read so far stays in outcome_; later output is not collected.
void RunningProgram::DropOutputReader() { CloseEnd(output_); }

bool RunningProgram::AwaitCondition(const std::function<bool()>& condition) {
  while (!condition()) {
    if (!outcome_.launch_error.empty() || PastDeadline()) return false;
    // A shorter wait than elsewhere, because the condition may concern something that does not
    // wake poll, such as a file.
    PumpOnce(5);
    if (TryReap()) {
      DrainAfterExit();
      return condition();
    }
  }
  return true;
}

void RunningProgram::SendSignal(int number) const {
  // The check matters: kill with -1 would signal every process the test is allowed to reach, and a
  // reaped number may belong to another one.
  if (pid_ > 0 && !reaped_) kill(pid_, number);
}

// Once the process has ended, everything it wrote is in the pipes; what is
// there is taken without waiting for an end of file, which a process that
// inherited the pipes (a server that a launcher starts, say) could hold back.
void RunningProgram::DrainAfterExit() {
  if (output_ >= 0) ReadAvailable(output_, outcome_.output);
  if (errors_ >= 0) ReadAvailable(errors_, outcome_.diagnostics);
  CloseEnd(output_);
  CloseEnd(errors_);
}

RunOutcome RunningProgram::Finish() {
  // Only sets the flag; PumpOnce does the closing once the queue has gone out.
  close_input_when_sent_ = true;
  return Collect();
}

RunOutcome RunningProgram::AwaitEnd() { return Collect(); }

RunOutcome RunningProgram::Collect() {
  if (!outcome_.launch_error.empty()) {
    // The child reported why it could not start and is ending on its own.
    while (!reaped_ && waitpid(pid_, &outcome_.wait_status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return outcome_;
  }
  for (;;) {
    // Checked before the process is looked at, so a program that ends just as the deadline passes
    // can still count as timed out.
    if (PastDeadline()) {
      KillNow();
      outcome_.timed_out = true;
      DrainAfterExit();
      break;
    }
    PumpOnce(50);
    if (TryReap()) {
      DrainAfterExit();
      break;
    }
  }
  CloseEnd(input_);
  return outcome_;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the time, so even a limit of zero looks once.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

RunOutcome RunProgram(const std::vector<std::string>& command, const std::filesystem::path& folder,
                      std::string_view input, const LaunchOptions& options) {
  RunningProgram program(command, folder, options);
  // Empty input queues nothing, and the program then meets the end of its input straight away.
  program.Send(input);
  return program.Finish();
}

}  // namespace quill::e2e
