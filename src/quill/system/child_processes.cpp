#include "quill/system/child_processes.h"

#include <bit>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace quill {
namespace {

// Constant-initialized: there from the start, without a guard to pass.
constinit ChildProcessTable running_children;

}  // namespace

bool ChildProcessTable::Add(ChildProcess child) {
  const std::intptr_t value = ValueOf(child);
  for (std::atomic<std::intptr_t>& slot : slots_) {
    std::intptr_t empty = 0;
    if (slot.compare_exchange_strong(empty, value, std::memory_order_acq_rel)) return true;
  }
  return false;
}

void ChildProcessTable::Remove(ChildProcess child) {
  const std::intptr_t value = ValueOf(child);
  for (std::atomic<std::intptr_t>& slot : slots_) {
    std::intptr_t held = value;
    if (slot.compare_exchange_strong(held, 0, std::memory_order_acq_rel)) return;
  }
}

std::intptr_t ChildProcessTable::ValueOf(ChildProcess child) {
#ifdef _WIN32
  return std::bit_cast<std::intptr_t>(child);
#else
  return static_cast<std::intptr_t>(child);
#endif
}

ChildProcess ChildProcessTable::FromValue(std::intptr_t value) {
#ifdef _WIN32
  return std::bit_cast<ChildProcess>(value);
#else
  return static_cast<ChildProcess>(value);
#endif
}

ChildProcessTable& RunningChildProcesses() { return running_children; }

void StopRunningChildProcesses() {
#ifdef _WIN32
  // A stop on Windows runs on a thread of its own and may wait: until each
  // child has ended and let go of the files it held open (for a moment at
  // most), so that they can be removed.
  constexpr DWORD kLongestWait = 2000;  // milliseconds
  running_children.ForEach([](ChildProcess child) { TerminateProcess(child, 1); });
  running_children.ForEach([](ChildProcess child) { WaitForSingleObject(child, kLongestWait); });
#else
  running_children.ForEach([](ChildProcess child) { kill(child, SIGKILL); });
#endif
}

}  // namespace quill
