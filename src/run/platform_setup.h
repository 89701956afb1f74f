#pragma once

namespace quill {

// What a program's console needs beyond what both programs share.
struct ConsoleSetup {
  // Standard error written as bytes too, on Windows: no CR put before a LF.
  bool binary_errors = false;
  // On Windows, the console shows UTF-8 (names of places are UTF-8) and
  // takes its codes for redrawing a line; it gets its own code page back
  // when the program ends, however it ends.
  bool utf8 = false;
};

// Prepares the process for a run, the same for both programs:
//  - standard input and output in binary mode on Windows, so that CR LF is
//    written once and read as it stands;
//  - a closed pipe (SIGPIPE) or a file-size limit (SIGXFSZ) reported as a
//    failed write, instead of ending the process by a signal, so that the
//    run ends with its message and removes what it had not finished;
//  - a run stopped from outside removes what it created and has not
//    finished, and stops the programs it started (base/unfinished_files.h),
//    before it ends as the stop would have ended it: on POSIX systems on
//    SIGINT (Ctrl-C), SIGTERM (kill) and SIGHUP (a closed terminal), by the
//    same signal, its default action restored and the signal raised again;
//    a stop signal that was ignored when the program started (nohup) stays
//    ignored. On Windows on Ctrl-C, Ctrl-Break and a closed console window,
//    through a console control handler, with the status Windows gives a
//    program that Ctrl-C ends (STATUS_CONTROL_C_EXIT);
//  - and what `console` asks.
void PreparePlatform(const ConsoleSetup& console);

// Writes a fatal diagnostic of quillanderby to standard error, as one line.
void WriteDiagnostic(const char* message);

}  // namespace quill
