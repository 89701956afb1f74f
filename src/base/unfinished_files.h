#pragma once

#include <cstddef>
#include <filesystem>

#ifndef _WIN32
#include <csignal>
#endif

namespace quill {

// What a run stopped from outside (Ctrl-C, kill, a closed terminal or
// console window: run/platform_setup.h) must undo before it ends: the files
// it has created and not finished, which it removes, and whatever the stop
// actions undo (quill stops the programs it started). So no way a run ends
// leaves a half-written file behind.
//
// The stop is taken in a signal handler on POSIX systems and on a thread of
// its own on Windows, at any moment, on any thread. So the table of
// unfinished files has a fixed size and lives from the start; each entry
// holds its path as the system takes it (UTF-16 on Windows), written before
// the file is created; and a stop allocates nothing and takes no lock but
// the table's own (StopHold), removes each file by its path (unlink,
// DeleteFileW) and stops each program with one system call.

// The most files a run has unfinished at once, and the longest path, in the
// system's characters with the terminating zero, that an entry holds (POSIX
// systems take no longer one).
inline constexpr std::size_t kMostUnfinishedFiles = 64;
inline constexpr std::size_t kLongestUnfinishedPath = 4096;
inline constexpr std::size_t kDeepestUnfinishedFolder = 16;

// A span of work that a stop does not cut in two: creating a file and
// noting it, closing or renaming one and forgetting it, starting a program
// and noting it. While any span is in progress a stop waits for it to end
// (on POSIX systems the stop signals are blocked on the span's own thread,
// and a stop taken on another thread waits); a span that begins once a stop
// has begun waits for the end of the process. Nothing in a span may wait
// for another thread; where a program runs more than one thread, nothing in
// it may allocate memory or use stdio either, since the stop may have
// interrupted another thread that holds the lock of either.
class StopHold {
 public:
  StopHold();
  ~StopHold();
  StopHold(const StopHold&) = delete;
  StopHold& operator=(const StopHold&) = delete;

 private:
#ifndef _WIN32
  sigset_t previous_mask_;
#endif
};

// One entry of the table: a file this run is writing, which a stop removes.
// It is noted before the file is created and forgotten when the file is
// finished (closed where it stays, renamed into place) or given up
// (removed), each in the StopHold of that step, so that a stop removes the
// file exactly while it is unfinished. Going away forgets it.
class UnfinishedFile {
 public:
  UnfinishedFile() = default;
  ~UnfinishedFile() { Forget(); }
  UnfinishedFile(UnfinishedFile&& other) noexcept;
  UnfinishedFile& operator=(UnfinishedFile&& other) noexcept;
  UnfinishedFile(const UnfinishedFile&) = delete;
  UnfinishedFile& operator=(const UnfinishedFile&) = delete;

  // Notes the file at `path` (zero-terminated, in the system's characters)
  // in a free entry, forgetting any it held. False, with errno set, when
  // the path is too long for an entry (ENAMETOOLONG) or every entry is
  // taken (EMFILE).
  bool Note(const std::filesystem::path::value_type* path);
  // The same for a folder that the run is filling, which a stop removes
  // with everything in it (on Linux down to a depth of
  // kDeepestUnfinishedFolder).
  bool NoteFolder(const std::filesystem::path::value_type* path);
  void Forget();

 private:
  bool NoteEntry(const std::filesystem::path::value_type* path, int kind);

  int entry_ = -1;
};

// Adds an action that a stop takes before it removes the files, such as
// stopping the programs the run started, which may hold some of them open. It must be
// async-signal-safe. False when the few places for actions are taken.
bool AddStopAction(void (*action)());

// The work of a stop, for the handlers of run/platform_setup.cpp only:
// waits for the spans in progress, takes the stop actions and removes every
// unfinished file; the caller then ends the process. Async-signal-safe.
// When another stop has begun already, it waits for that one to end the
// process and never returns.
void TakeStop();

}  // namespace quill
