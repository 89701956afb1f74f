#include "quill/photos/exiftool_process.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <vector>

#include "base/fatal_error.h"
#include "base/system_error.h"
#include "quill/system/temporary_file.h"

#ifdef _WIN32
#include <windows.h>

#include <system_error>

#include "quill/system/file_paths.h"
#else
#include <fcntl.h>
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

// The started ExifTool, stopped when it goes away before it has ended.
class RunningExifTool {
 public:
  RunningExifTool(const std::filesystem::path& program, const std::filesystem::path& arguments,
                  HANDLE input, HANDLE output, HANDLE errors) {
    std::array<HANDLE, 3> inherited = {input, output, errors};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto* const attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) == 0) {
      FailWithWindowsError("ExifTool cannot be started");
    }
    // Only these three handles go to ExifTool, none other that quill holds.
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
    const bool ran = listed && CreateProcessW(program.c_str(), command.data(), nullptr, nullptr,
                                              TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                              folder.c_str(), &startup.StartupInfo, &started) != 0;
    const DWORD error = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    if (!ran) {
      SetLastError(error);
      FailWithWindowsError("ExifTool (" + Utf8FromPath(program) + ") cannot be started");
    }
    CloseHandle(started.hThread);
    *process_.out() = started.hProcess;
  }
  ~RunningExifTool() {
    if (!ended_) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), INFINITE);
    }
  }
  RunningExifTool(const RunningExifTool&) = delete;
  RunningExifTool& operator=(const RunningExifTool&) = delete;

  ExifToolEnd Wait() {
    WaitForSingleObject(process_.get(), INFINITE);
    ended_ = true;
    DWORD status = 0;
    GetExitCodeProcess(process_.get(), &status);
    ExifToolEnd end;
    end.status = static_cast<int>(status);
    return end;
  }

 private:
  Handle process_;
  bool ended_ = false;
};

ExifToolEnd RunAndRead(const std::filesystem::path& arguments,
                       const std::filesystem::path& messages,
                       const std::function<void(std::string_view)>& take_output) {
  const std::filesystem::path program = FindExifTool();
  if (program.empty()) {
    throw FatalError(
        "ExifTool cannot be found: exiftool.exe is neither beside quill.exe nor on PATH. " +
        std::string(kHowToInstall));
  }
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle output;
  Handle output_end;  // ExifTool's
  if (CreatePipe(output.out(), output_end.out(), &inheritable, 0) == 0 ||
      SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0) == 0) {
    FailWithWindowsError("a pipe for ExifTool cannot be made");
  }
  Handle errors(CreateFileW(messages.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!errors.valid() || !input.valid()) FailWithWindowsError("ExifTool cannot be started");
  RunningExifTool exiftool(program, arguments, input.get(), output_end.get(), errors.get());
  // The pipe ends when ExifTool's end of it is closed: quill holds none.
  output_end.Close();
  errors.Close();
  input.Close();
  std::vector<char> block(kOutputBlock);
  for (;;) {
    DWORD got = 0;
    if (ReadFile(output.get(), block.data(), static_cast<DWORD>(block.size()), &got, nullptr) ==
        0) {
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      FailWithWindowsError("ExifTool's output cannot be read");
    }
    if (got == 0) break;
    take_output(std::string_view(block.data(), got));
  }
  return exiftool.Wait();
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

// The started ExifTool, stopped when it goes away before it has ended.
class RunningExifTool {
 public:
  RunningExifTool(const std::filesystem::path& arguments, int input, int output, int errors) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    // quill ignores SIGPIPE; ExifTool gets the default actions and no
    // blocked signals.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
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
    const int error =
        posix_spawnp(&process_, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error == ENOENT) {
      throw FatalError("ExifTool cannot be found: there is no exiftool on PATH. " +
                       std::string(kHowToInstall));
    }
    if (error != 0) FailWithSystemError("ExifTool cannot be started", error);
  }
  ~RunningExifTool() {
    if (process_ > 0) {
      kill(process_, SIGKILL);
      WaitForEnd();
    }
  }
  RunningExifTool(const RunningExifTool&) = delete;
  RunningExifTool& operator=(const RunningExifTool&) = delete;

  ExifToolEnd Wait() {
    const int status = WaitForEnd();
    ExifToolEnd end;
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return end;
  }

 private:
  int WaitForEnd() {
    int status = 0;
    while (waitpid(process_, &status, 0) < 0 && errno == EINTR) {
    }
    process_ = -1;
    return status;
  }

  pid_t process_ = -1;
};

ExifToolEnd RunAndRead(const std::filesystem::path& arguments,
                       const std::filesystem::path& messages,
                       const std::function<void(std::string_view)>& take_output) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) {
    FailWithSystemError("a pipe for ExifTool cannot be made", errno);
  }
  Descriptor output(ends[0]);
  Descriptor output_end(ends[1]);  // ExifTool's
  Descriptor errors(open(messages.c_str(), O_WRONLY | O_CLOEXEC));
  Descriptor input(open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (errors.get() < 0 || input.get() < 0) FailWithSystemError("ExifTool cannot be started", errno);
  RunningExifTool exiftool(arguments, input.get(), output_end.get(), errors.get());
  // The pipe ends when ExifTool's end of it is closed: quill holds none.
  output_end.Close();
  errors.Close();
  input.Close();
  std::vector<char> block(kOutputBlock);
  for (;;) {
    const ssize_t got = read(output.get(), block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailWithSystemError("ExifTool's output cannot be read", errno);
    if (got == 0) break;
    take_output(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  return exiftool.Wait();
}

#endif

}  // namespace

std::string DescribeExifToolEnd(const ExifToolEnd& end) {
  return (end.exited ? "exit status " : "signal ") + std::to_string(end.status);
}

ExifToolEnd RunExifTool(const std::filesystem::path& arguments,
                        const std::function<void(std::string_view)>& take_output) {
  TemporaryFile messages("exiftool-messages");
  messages.Close();
  ExifToolEnd end = RunAndRead(arguments, messages.path(), take_output);
  end.messages = messages.ReadStart(kMessageBytes);
  return end;
}

}  // namespace quill
