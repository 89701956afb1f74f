#include "quill/photos/exiftool_process.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "base/system_error.h"
#include "base/unfinished_files.h"
#include "quill/system/child_processes.h"
#include "quill/system/temporary_file.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <system_error>

#include "quill/system/file_paths.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace quill {
namespace {

constexpr std::size_t kOutputBlock = std::size_t{64} << 10;
// Enough of ExifTool's standard error to say what went wrong.
constexpr std::size_t kMessageBytes = std::size_t{16} << 10;

constexpr std::string_view kHowToInstall =
    "quill reads the dates of photos and videos with ExifTool. Install it: on Debian or Ubuntu "
    "with 'sudo apt-get install libimage-exiftool-perl'; on Windows, download it from "
    "https://exiftool.org, rename exiftool(-k).exe to exiftool.exe and put it, with its "
    "exiftool_files folder, beside quill.exe or in a folder on PATH; on other systems, see "
    "https://exiftool.org/install.html";

// Refuses to go on with a process that RunningChildProcesses() has no room
// for, once it has been stopped.
[[noreturn]] void FailWithTooManyChildren() {
  throw FatalError("quill cannot keep track of more than " + std::to_string(kMostChildProcesses) +
                   " processes at once");
}

// One started ExifTool, with quill's end of its output (for each system
// below).
class RunningExifTool;

// The processes, each with its temporary file of messages; all stopped
// before any is reaped when they go away early.
struct Processes {
  Processes() = default;
  ~Processes();
  Processes(const Processes&) = delete;
  Processes& operator=(const Processes&) = delete;
  std::vector<std::unique_ptr<TemporaryFile>> messages;
  std::vector<std::unique_ptr<RunningExifTool>> running;

  // Waits for process `at`, whose output has ended, and hands `listener`
  // its end with the start of its messages.
  void End(std::size_t at, const ExifToolListener& listener);
};

#ifdef _WIN32

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

[[noreturn]] void FailWithWindowsError(const std::string& what) {
  throw FatalError(what + ": " + std::system_category().message(static_cast<int>(GetLastError())));
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// exiftool.exe beside quill.exe, or in a folder on PATH; empty when neither
// has it.
std::filesystem::path FindExifTool() {
  const std::filesystem::path name = L"exiftool.exe";
  std::wstring module(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    if (length == 0) break;
    if (length < module.size()) {
      module.resize(length);
      const std::filesystem::path beside = std::filesystem::path(module).parent_path() / name;
      if (IsFile(beside)) return beside;
      break;
    }
    module.resize(module.size() * 2);
  }
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return {};
  std::wstring folders(size, L'\0');
  folders.resize(GetEnvironmentVariableW(L"PATH", folders.data(), size));
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(L';', start);
    if (end == std::wstring::npos) end = folders.size();
    std::wstring folder = folders.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
      folder = folder.substr(1, folder.size() - 2);
    }
    if (!folder.empty() && IsFile(std::filesystem::path(folder) / name)) {
      return std::filesystem::path(folder) / name;
    }
    start = end + 1;
  }
  return {};
}

// Makes a pipe for one process's standard output: quill's end `ours` is a
// named pipe opened for overlapped reads, so that one thread waits for the
// outputs of all the processes at once; the process's end `theirs` is an
// ordinary handle that it inherits.
void MakeOutputPipe(Handle& ours, Handle& theirs, SECURITY_ATTRIBUTES& inheritable) {
  static std::atomic<unsigned> made{0};
  const std::wstring name = L"\\\\.\\pipe\\quill-" + std::to_wstring(GetCurrentProcessId()) +
                            L"-exiftool-" + std::to_wstring(made.fetch_add(1));
  *ours.out() = CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
      static_cast<DWORD>(kOutputBlock), 0, nullptr);
  if (!ours.valid()) FailWithWindowsError("a pipe for ExifTool cannot be made");
  *theirs.out() = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!theirs.valid()) FailWithWindowsError("a pipe for ExifTool cannot be made");
}

// One started ExifTool, with quill's end of its output: stopped when it
// goes away before it has ended, and its read given up first.
class RunningExifTool {
 public:
  RunningExifTool(const std::filesystem::path& program, const std::filesystem::path& arguments,
                  const std::filesystem::path& messages)
      : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), block_(kOutputBlock) {
    if (!event_.valid()) FailWithWindowsError("ExifTool cannot be started");
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle output_end;  // ExifTool's
    MakeOutputPipe(output_, output_end, inheritable);
    Handle errors(CreateFileW(messages.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!errors.valid() || !input.valid()) FailWithWindowsError("ExifTool cannot be started");
    Start(program, arguments, input.get(), output_end.get(), errors.get());
    // The pipe ends when ExifTool's end of it is closed: quill holds none
    // once these handles go.
  }
  ~RunningExifTool() {
    if (reading_) {
      CancelIoEx(output_.get(), &overlapped_);
      DWORD got = 0;
      GetOverlappedResult(output_.get(), &overlapped_, &got, TRUE);
    }
    Stop();
    Reap();
  }
  RunningExifTool(const RunningExifTool&) = delete;
  RunningExifTool& operator=(const RunningExifTool&) = delete;

  // Asks for the next bytes of the output; false when it has ended.
  bool StartRead() {
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = event_.get();
    if (ReadFile(output_.get(), block_.data(), static_cast<DWORD>(block_.size()), nullptr,
                 &overlapped_) != 0 ||
        GetLastError() == ERROR_IO_PENDING) {
      reading_ = true;
      return true;
    }
    if (GetLastError() == ERROR_BROKEN_PIPE) return false;
    FailWithWindowsError("ExifTool's output cannot be read");
  }
  // Signalled when the read asked for is done.
  HANDLE event() const { return event_.get(); }
  // The bytes the read brought, in `bytes`; false when the output has
  // ended instead.
  bool FinishRead(std::string_view& bytes) {
    reading_ = false;
    DWORD got = 0;
    if (GetOverlappedResult(output_.get(), &overlapped_, &got, FALSE) == 0) {
      if (GetLastError() == ERROR_BROKEN_PIPE) return false;
      FailWithWindowsError("ExifTool's output cannot be read");
    }
    bytes = std::string_view(block_.data(), got);
    return true;
  }

  // Waits for the end of the process, whose output has ended.
  ExifToolEnd Wait() {
    WaitForSingleObject(process_.get(), INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process_.get(), &status);
    Reap();
    ExifToolEnd end;
    end.status = static_cast<int>(status);
    return end;
  }
  void Stop() {
    if (process_.valid()) TerminateProcess(process_.get(), 1);
  }

 private:
  void Start(const std::filesystem::path& program, const std::filesystem::path& arguments,
             HANDLE input, HANDLE output, HANDLE errors) {
    std::array<HANDLE, 3> inherited = {input, output, errors};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto* const attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) == 0) {
      FailWithWindowsError("ExifTool cannot be started");
    }
    // Only these three handles go to ExifTool, none other that quill holds
    // (the other processes' pipes among them).
    const bool listed =
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                  inherited.data(), sizeof inherited, nullptr, nullptr) != 0;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = errors;
    startup.lpAttributeList = attributes;
    // The argument file's name, from its own folder, is ASCII.
    std::wstring command = L"\"" + program.wstring() + L"\" -config \"\" -@ \"" +
                           arguments.filename().wstring() + L"\"";
    const std::wstring folder = arguments.parent_path().wstring();
    PROCESS_INFORMATION started{};
    bool ran = false;
    bool noted = false;
    DWORD error = 0;
    {
      // A stop of the run finds the process in the table from its start.
      const StopHold hold;
      ran = listed && CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                     EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.c_str(),
                                     &startup.StartupInfo, &started) != 0;
      error = GetLastError();
      noted = ran && RunningChildProcesses().Add(started.hProcess);
    }
    DeleteProcThreadAttributeList(attributes);
    if (!ran) {
      SetLastError(error);
      FailWithWindowsError("ExifTool (" + Utf8FromPath(program) + ") cannot be started");
    }
    CloseHandle(started.hThread);
    if (!noted) {
      TerminateProcess(started.hProcess, 1);
      WaitForSingleObject(started.hProcess, INFINITE);
      CloseHandle(started.hProcess);
      FailWithTooManyChildren();
    }
    *process_.out() = started.hProcess;
  }
  void Reap() {
    if (!process_.valid()) return;
    WaitForSingleObject(process_.get(), INFINITE);
    RunningChildProcesses().Remove(process_.get());
    process_.Close();
  }

  Handle process_;
  Handle output_;
  Handle event_;
  OVERLAPPED overlapped_{};
  bool reading_ = false;
  std::vector<char> block_;
};

void RunAndRead(const std::vector<std::filesystem::path>& arguments, Processes& processes,
                const ExifToolListener& listener) {
  const std::filesystem::path program = FindExifTool();
  if (program.empty()) {
    throw FatalError(
        "ExifTool cannot be found: exiftool.exe is neither beside quill.exe nor on PATH. " +
        std::string(kHowToInstall));
  }
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    processes.running.push_back(
        std::make_unique<RunningExifTool>(program, arguments[at], processes.messages[at]->path()));
  }
  // The processes whose reads are under way, and the events that say a
  // read is done.
  std::vector<std::size_t> reading;
  std::vector<HANDLE> events;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    if (processes.running[at]->StartRead()) {
      reading.push_back(at);
    } else {
      processes.End(at, listener);
    }
  }
  while (!reading.empty()) {
    events.clear();
    for (const std::size_t at : reading) events.push_back(processes.running[at]->event());
    const DWORD done =
        WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, INFINITE);
    if (done >= WAIT_OBJECT_0 + events.size()) {
      FailWithWindowsError("ExifTool's output cannot be read");
    }
    const std::size_t place = done - WAIT_OBJECT_0;
    const std::size_t at = reading[place];
    RunningExifTool& process = *processes.running[at];
    std::string_view bytes;
    const bool more = process.FinishRead(bytes);
    if (more && !bytes.empty()) listener.take_output(at, bytes);
    if (!more || !process.StartRead()) {
      reading.erase(reading.begin() + static_cast<std::ptrdiff_t>(place));
      processes.End(at, listener);
    }
  }
}

#else

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  void Close() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
  }

 private:
  int descriptor_;
};

// One started ExifTool, with quill's end of its output: stopped when it
// goes away before it has ended.
class RunningExifTool {
 public:
  RunningExifTool(const std::filesystem::path& arguments, const std::filesystem::path& messages) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
      FailWithSystemError("a pipe for ExifTool cannot be made", errno);
    }
    output_ = std::make_unique<Descriptor>(ends[0]);
    const Descriptor output_end(ends[1]);  // ExifTool's
    const Descriptor errors(open(messages.c_str(), O_WRONLY | O_CLOEXEC));
    const Descriptor input(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (errors.get() < 0 || input.get() < 0) {
      FailWithSystemError("ExifTool cannot be started", errno);
    }
    Start(arguments, input.get(), output_end.get(), errors.get());
    // The pipe ends when ExifTool's end of it is closed: quill holds none
    // once these descriptors go.
  }
  ~RunningExifTool() {
    Stop();
    Reap();
  }
  RunningExifTool(const RunningExifTool&) = delete;
  RunningExifTool& operator=(const RunningExifTool&) = delete;

  int output() const { return output_->get(); }
  void CloseOutput() { output_->Close(); }

  // Waits for the end of the process, whose output has ended.
  ExifToolEnd Wait() {
    const int status = Reap();
    ExifToolEnd end;
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return end;
  }
  void Stop() const {
    if (process_ > 0) kill(process_, SIGKILL);
  }

 private:
  void Start(const std::filesystem::path& arguments, int input, int output, int errors) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    // quill ignores SIGPIPE and SIGXFSZ; ExifTool gets the default actions
    // and no blocked signals.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string program = "exiftool";
    std::string config = "-config";
    std::string no_config;
    std::string read_file = "-@";
    std::string file = arguments.string();
    std::array<char*, 6> argv = {program.data(),   config.data(), no_config.data(),
                                 read_file.data(), file.data(),   nullptr};
    pid_t process = -1;
    int error = 0;
    bool noted = false;
    {
      // A stop of the run finds the process in the table from its start.
      const StopHold hold;
      error = posix_spawnp(&process, program.c_str(), &actions, &attributes, argv.data(), environ);
      noted = error == 0 && RunningChildProcesses().Add(process);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error == ENOENT) {
      throw FatalError("ExifTool cannot be found: there is no exiftool on PATH. " +
                       std::string(kHowToInstall));
    }
    if (error != 0) FailWithSystemError("ExifTool cannot be started", error);
    if (!noted) {
      kill(process, SIGKILL);
      while (waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
      }
      FailWithTooManyChildren();
    }
    process_ = process;
  }
  // Waits for the process to end, takes it out of the table while it is a
  // zombie, then reaps it; its wait status.
  int Reap() {
    if (process_ <= 0) return 0;
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(process_), &ended, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    RunningChildProcesses().Remove(process_);
    int status = 0;
    while (waitpid(process_, &status, 0) < 0 && errno == EINTR) {
    }
    process_ = -1;
    return status;
  }

  pid_t process_ = -1;
  std::unique_ptr<Descriptor> output_;
};

void RunAndRead(const std::vector<std::filesystem::path>& arguments, Processes& processes,
                const ExifToolListener& listener) {
  std::vector<pollfd> outputs;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    processes.running.push_back(
        std::make_unique<RunningExifTool>(arguments[at], processes.messages[at]->path()));
    outputs.push_back({processes.running.back()->output(), POLLIN, 0});
  }
  std::vector<char> block(kOutputBlock);
  for (std::size_t open = outputs.size(); open > 0;) {
    if (poll(outputs.data(), outputs.size(), -1) < 0) {
      if (errno == EINTR) continue;
      FailWithSystemError("ExifTool's output cannot be read", errno);
    }
    for (std::size_t at = 0; at < outputs.size(); ++at) {
      if (outputs[at].fd < 0 || outputs[at].revents == 0) continue;
      const ssize_t got = read(outputs[at].fd, block.data(), block.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) FailWithSystemError("ExifTool's output cannot be read", errno);
      if (got > 0) {
        listener.take_output(at, std::string_view(block.data(), static_cast<std::size_t>(got)));
        continue;
      }
      RunningExifTool& process = *processes.running[at];
      process.CloseOutput();
      outputs[at].fd = -1;  // poll passes it over from now on
      --open;
      processes.End(at, listener);
    }
  }
}

#endif

Processes::~Processes() {
  for (const std::unique_ptr<RunningExifTool>& process : running) process->Stop();
}

void Processes::End(std::size_t at, const ExifToolListener& listener) {
  ExifToolEnd end = running[at]->Wait();
  end.messages = messages[at]->ReadStart(kMessageBytes);
  listener.take_end(at, end);
}

}  // namespace

std::string DescribeExifToolEnd(const ExifToolEnd& end) {
  return (end.exited ? "exit status " : "signal ") + std::to_string(end.status);
}

void RunExifTools(const std::vector<std::filesystem::path>& arguments,
                  const ExifToolListener& listener) {
  if (arguments.size() > kMostExifToolProcesses) {
    throw FatalError("quill runs at most " + std::to_string(kMostExifToolProcesses) +
                     " ExifTool processes at once");
  }
  Processes processes;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    processes.messages.push_back(std::make_unique<TemporaryFile>("exiftool-messages"));
    processes.messages.back()->Close();
  }
  RunAndRead(arguments, processes, listener);
}

}  // namespace quill
