#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

// How an ExifTool run ended.
struct ExifToolEnd {
  bool exited = true;    // false when a signal ended it
  int status = 0;        // its exit status, or the number of that signal
  std::string messages;  // the start of what it wrote to standard error
};

// "exit status 1", "signal 9": for messages.
std::string DescribeExifToolEnd(const ExifToolEnd& end);

// Runs ExifTool once, with no shell: its arguments come from the argument
// file `arguments` (-@), which the command line names and nothing else, so
// that no file name can change what runs. ExifTool runs with its own
// defaults, a user's configuration file left out (-config ""), since one
// could shift QuickTime dates or format them. Its standard input is empty;
// its standard output comes through a pipe and goes to `take_output` piece
// by piece as it is written; its standard error goes to a temporary file,
// whose start is kept for the diagnostic.
//  - On POSIX systems, `exiftool` is looked for on PATH (posix_spawnp).
//  - On Windows, `exiftool.exe` is looked for beside quill.exe, then on PATH,
//    and started by CreateProcessW in the folder of the argument file, which
//    the command line names without a folder: a name of ASCII letters, so
//    that it reaches ExifTool whatever the system's code page.
// Throws FatalError when ExifTool is not installed (saying how to install
// it) or cannot be started. When `take_output` throws, ExifTool is stopped
// and the exception goes on.
ExifToolEnd RunExifTool(const std::filesystem::path& arguments,
                        const std::function<void(std::string_view)>& take_output);

}  // namespace quill
