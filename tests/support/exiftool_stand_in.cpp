// Stands in for ExifTool as quill runs it ("exiftool -config '' -@ FILE"),
// on every system, for any number of processes at once: it reports on each
// file its argument file names (the lines that hold a '/': absolute paths,
// where no option does), in that order, as JSON with the DateTimeOriginal
// "2019:05:03 10:MM:SS", where the last four digits of the file's name give
// MMSS (10:00:00 for a name without digits), and adds its process id to the
// file "pids" beside it.
// A file's name says what else it does there:
//   "fail"     it says "Oops: NAME broke it" on standard error and ends
//              with status 2;
//   "hang"     it waits until it is killed;
//   "silent"   it says nothing on the file;
//   "missing"  it says "Error: File not found - PATH" on standard error
//              and ends with status 1, as ExifTool does.
// And the faults of an ExifTool that goes wrong itself:
//   "cut"      it writes half of the file's report and ends, with status 0;
//   "garbled"  it writes the file's report with a date that is no JSON;
//   "stranger" it reports on a file it was not given in the file's place;
//   "crash"    it reports on the file, then ends the output whole and is
//              killed by SIGKILL (on Windows: ends with status 3, as
//              abort() does);
//   "status3"  it reports on the file, then ends the output whole and ends
//              with status 3.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>

#include <csignal>
#endif

namespace {

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

// The folder this program is in.
std::filesystem::path OwnFolder() {
#ifdef _WIN32
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).parent_path();
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

[[noreturn]] void WaitToBeKilled() {
  for (;;) {
#ifdef _WIN32
    Sleep(INFINITE);
#else
    pause();
#endif
  }
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// "2019:05:03 10:01:23" for "IMG_0123.jpg".
std::string DateOf(std::string_view name) {
  std::string digits = "0000";
  for (const char c : name) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits = digits.substr(digits.size() - 4);
  return "2019:05:03 10:" + digits.substr(0, 2) + ":" + digits.substr(2);
}

bool Holds(std::string_view name, std::string_view word) {
  return name.find(word) != std::string_view::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || std::string_view(argv[3]) != "-@") {
    std::fputs("usage: exiftool -config '' -@ FILE\n", stderr);
    return 2;
  }
  std::ofstream(OwnFolder() / "pids", std::ios::app) << ProcessId() << "\n";
  std::ifstream arguments(argv[4], std::ios::binary);
  if (!arguments) {
    std::fprintf(stderr, "Error opening arg file %s\n", argv[4]);
    return 1;
  }
  int status = 0;
  bool crash = false;
  const char* separator = "[";
  for (std::string line; std::getline(arguments, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('/') == std::string::npos) continue;
    const std::string name = line.substr(line.rfind('/') + 1);
    if (Holds(name, "fail")) {
      std::fflush(stdout);
      std::fprintf(stderr, "Oops: %s broke it\n", name.c_str());
      return 2;
    }
    if (Holds(name, "hang")) {
      std::fflush(stdout);
      WaitToBeKilled();
    }
    if (Holds(name, "silent")) continue;
    if (Holds(name, "missing")) {
      std::fprintf(stderr, "Error: File not found - %s\n", line.c_str());
      status = 1;
      continue;
    }
    if (Holds(name, "cut")) {
      std::printf("%s{\"SourceFile\": %s, \"DateTime", separator, JsonString(line).c_str());
      std::fflush(stdout);
      return 0;
    }
    if (Holds(name, "crash")) crash = true;
    if (Holds(name, "status3")) status = 3;
    const std::string source = Holds(name, "stranger") ? line + ".not-given" : line;
    const std::string date = Holds(name, "garbled") ? DateOf(name) : JsonString(DateOf(name));
    std::printf("%s{\"SourceFile\": %s, \"DateTimeOriginal\": %s}\n", separator,
                JsonString(source).c_str(), date.c_str());
    separator = ",";
  }
  if (*separator == ',') std::puts("]");
  std::fflush(stdout);
  if (crash) {
#ifdef _WIN32
    _exit(3);
#else
    raise(SIGKILL);
#endif
  }
  return status;
}
