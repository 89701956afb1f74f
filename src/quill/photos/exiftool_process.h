#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// How an ExifTool process ended.
struct ExifToolEnd {
  bool exited = true;    // false when a signal ended it
  int status = 0;        // its exit status, or the number of that signal
  std::string messages;  // the start of what it wrote to standard error
};

// "exit status 1", "signal 9": for messages.
std::string DescribeExifToolEnd(const ExifToolEnd& end);

// The most ExifTool processes RunExifTools runs at once.
inline constexpr std::size_t kMostExifToolProcesses = 16;

// What RunExifTools hands on from its processes, each named by its place
// in the list of argument files.
struct ExifToolListener {
  // The next bytes of the process's standard output, as it writes them.
  std::function<void(std::size_t process, std::string_view bytes)> take_output;
  // The process has ended, after the whole of its output.
  std::function<void(std::size_t process, const ExifToolEnd& end)> take_end;
};

// Runs one ExifTool process for each argument file of `arguments` (at most
// kMostExifToolProcesses), all at once, and none through a shell: each
// one's arguments come from its argument file (-@), which the command line
// names and nothing else, so that no file name can change what runs.
// ExifTool runs with its own defaults, a user's configuration file left out
// (-config ""), since one could shift QuickTime dates or format them. Its
// standard input is empty; its standard output comes through a pipe and
// goes to the listener piece by piece as it is written, from whichever
// process writes; its standard error goes to a temporary file, whose start
// is kept for the diagnostic. The outputs are read without threads: by
// poll() on POSIX systems, by overlapped reads of named pipes on Windows.
// Every running process is in RunningChildProcesses().
//  - On POSIX systems, `exiftool` is looked for on PATH (posix_spawnp).
//  - On Windows, `exiftool.exe` is looked for beside quill.exe, then on PATH,
//    and started by CreateProcessW in the folder of its argument file, which
//    the command line names without a folder: a name of ASCII letters, so
//    that it reaches ExifTool whatever the system's code page.
// Throws FatalError when ExifTool is not installed (saying how to install
// it) or cannot be started. When the listener throws, or anything else
// fails, every process still running is stopped (killed and reaped) and the
// exception goes on.
void RunExifTools(const std::vector<std::filesystem::path>& arguments,
                  const ExifToolListener& listener);

}  // namespace quill
