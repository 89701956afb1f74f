#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace quill {

// A child process quill has started: its process id on POSIX systems, its
// process handle (a HANDLE) on Windows.
#ifdef _WIN32
using ChildProcess = void*;
#else
using ChildProcess = int;
#endif

// The most children that can be running at once.
inline constexpr std::size_t kMostChildProcesses = 32;

// The children quill has started and not yet reaped, in one table of fixed
// size, so that whatever must stop them all (a handler of Ctrl-C, say) finds
// them in one place. The table is an array of lock-free atomics: reading it
// allocates nothing and takes no lock, so a signal handler may call
// ForEachChildProcess.
class ChildProcessTable {
 public:
  // Notes `child` in a free slot; false when every slot is taken.
  bool Add(ChildProcess child);
  // Takes `child` out of the table.
  void Remove(ChildProcess child);
  // Calls `visit` with each child in the table.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const std::atomic<std::intptr_t>& slot : slots_) {
      const std::intptr_t value = slot.load(std::memory_order_acquire);
      if (value != 0) visit(FromValue(value));
    }
  }

 private:
  static_assert(std::atomic<std::intptr_t>::is_always_lock_free);
  static std::intptr_t ValueOf(ChildProcess child);
  static ChildProcess FromValue(std::intptr_t value);

  // 0 marks a free slot.
  std::array<std::atomic<std::intptr_t>, kMostChildProcesses> slots_{};
};

// The one table of quill's running children. A child goes in as soon as it
// has been started and comes out only once it has ended: on POSIX systems
// while it is still a zombie, before it is reaped, so that its process id
// cannot belong to another process while the table holds it; on Windows
// before its handle is closed.
ChildProcessTable& RunningChildProcesses();

// Stops every child in the table at once: the stop action of a run stopped
// from outside (base/unfinished_files.h). On POSIX systems by SIGKILL,
// without waiting, async-signal-safe; on Windows by TerminateProcess,
// waiting for each child's end a moment at most, so that the files it held
// open can be removed. A child is started and noted in the table in one
// StopHold, so that a stop finds every child that runs.
void StopRunningChildProcesses();

}  // namespace quill
