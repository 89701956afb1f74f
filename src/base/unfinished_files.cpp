#include "base/unfinished_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <dirent.h>
#include <sys/syscall.h>

#include <cstddef>
#include <cstring>
#endif

namespace quill {
namespace {

using PathChar = std::filesystem::path::value_type;

// An entry is taken while its path is written, and noted once it is there,
// as a file or as a folder with all it holds.
enum EntryState : int { kFree, kTaken, kNotedFile, kNotedFolder };

struct Entry {
  std::atomic<int> state{kFree};
  std::array<PathChar, kLongestUnfinishedPath> path{};
};

constexpr std::size_t kMostStopActions = 4;

// All of it is there from the start, without a guard to pass: a stop may
// come before anything else has run.
constinit std::array<Entry, kMostUnfinishedFiles> entries{};
constinit std::array<std::atomic<void (*)()>, kMostStopActions> stop_actions{};
// The spans in progress on all threads, and whether a stop has begun.
constinit std::atomic<int> spans{0};
constinit std::atomic<bool> stopping{false};
// How deep this thread is in spans: only the outermost one counts.
thread_local int span_depth = 0;

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<void (*)()>::is_always_lock_free);

// A stop has begun and will end the process; this thread waits for that.
[[noreturn]] void AwaitTheEnd() {
  for (;;) {
#ifdef _WIN32
    Sleep(INFINITE);
#else
    pause();
#endif
  }
}

#ifndef _WIN32
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}
#endif

// Removes a file for a stop. On Windows a file that another program opened
// without leave to remove it (an ExifTool reading its argument file, a
// virus scanner looking at a new file) cannot be removed until that program
// lets go: the removal is tried again for a moment.
void RemoveForStop(const PathChar* path) {
#ifdef _WIN32
  constexpr int kTries = 200;
  constexpr DWORD kPause = 10;  // milliseconds
  for (int tried = 1; DeleteFileW(path) == 0 && tried < kTries; ++tried) {
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return;
    Sleep(kPause);
  }
#else
  unlink(path);
#endif
}

#if defined(__linux__)
// One buffer of directory entries for each depth of the folder removed.
constinit std::array<std::array<char, 4096>, kDeepestUnfinishedFolder> entry_blocks{};

// Removes everything in the folder open at `folder`, with fixed memory and
// async-signal-safe calls only: the entries read by getdents64, files
// unlinked, folders emptied the same way and removed.
void EmptyFolderForStop(int folder, std::size_t depth);

// One reading of the folder's entries, each removed.
void EmptyOnce(int folder, std::size_t depth, std::array<char, 4096>& block) {
  for (;;) {
    const long got = syscall(SYS_getdents64, folder, block.data(), block.size());
    if (got <= 0) return;
    for (long at = 0; at < got;) {
      const char* const record = block.data() + at;
      unsigned short length = 0;
      std::memcpy(&length, record + offsetof(dirent64, d_reclen), sizeof length);
      at += length;
      const char* const name = record + offsetof(dirent64, d_name);
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      if (unlinkat(folder, name, 0) == 0 || errno != EISDIR) continue;
      const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0) continue;
      EmptyFolderForStop(inner, depth + 1);
      close(inner);
      unlinkat(folder, name, AT_REMOVEDIR);
    }
  }
}

void EmptyFolderForStop(int folder, std::size_t depth) {
  if (depth == entry_blocks.size()) return;
  std::array<char, 4096>& block = entry_blocks[depth];
  // A second reading from the start finds what the first passed over while
  // the folder changed under it.
  for (int reading = 0; reading < 2; ++reading) {
    if (reading > 0 && lseek(folder, 0, SEEK_SET) != 0) return;
    EmptyOnce(folder, depth, block);
  }
}
#endif

#if defined(_WIN32)
// The path of the entry being removed, built in place as the folders are
// walked.
constinit std::array<wchar_t, kLongestUnfinishedPath + MAX_PATH + 2> walked_path{};

// Removes everything in the folder whose path fills walked_path up to
// `length`, with the system's calls alone and fixed memory: files deleted
// (tried again for a moment while another program holds one), folders
// emptied the same way and removed.
void EmptyFolderForStop(std::size_t length, std::size_t depth) {
  if (depth == kDeepestUnfinishedFolder || length + 3 > walked_path.size()) return;
  walked_path[length] = L'\\';
  walked_path[length + 1] = L'*';
  walked_path[length + 2] = L'\0';
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(walked_path.data(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::size_t name = std::char_traits<wchar_t>::length(found.cFileName);
    if (std::char_traits<wchar_t>::compare(found.cFileName, L".", 2) == 0 ||
        std::char_traits<wchar_t>::compare(found.cFileName, L"..", 3) == 0 ||
        length + 1 + name + 1 > walked_path.size()) {
      continue;
    }
    std::copy_n(found.cFileName, name + 1,
                walked_path.begin() + static_cast<std::ptrdiff_t>(length + 1));
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (folder) {
      EmptyFolderForStop(length + 1 + name, depth + 1);
      walked_path[length + 1 + name] = L'\0';
      RemoveDirectoryW(walked_path.data());
    } else {
      RemoveForStop(walked_path.data());
    }
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
}
#endif

// Removes a folder and everything in it for a stop, by hand with calls a
// signal handler may make (on Windows, with the system's calls alone) and
// fixed memory.
void RemoveFolderForStop(const PathChar* path) {
#if defined(_WIN32)
  const std::size_t length = std::char_traits<wchar_t>::length(path);
  if (length >= kLongestUnfinishedPath) return;
  std::copy_n(path, length + 1, walked_path.begin());
  EmptyFolderForStop(length, 0);
  walked_path[length] = L'\0';
  RemoveDirectoryW(walked_path.data());
#elif defined(__linux__)
  const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  EmptyFolderForStop(folder, 0);
  close(folder);
  rmdir(path);
#else
  rmdir(path);
#endif
}

}  // namespace

StopHold::StopHold() {
  if (span_depth++ > 0) return;
#ifndef _WIN32
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, &previous_mask_);
#endif
  spans.fetch_add(1);
  if (stopping.load()) {
    spans.fetch_sub(1);
    AwaitTheEnd();
  }
}

StopHold::~StopHold() {
  if (--span_depth > 0) return;
  spans.fetch_sub(1);
#ifndef _WIN32
  // A stop that came during the span is taken here.
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
#endif
}

UnfinishedFile::UnfinishedFile(UnfinishedFile&& other) noexcept
    : entry_(std::exchange(other.entry_, -1)) {}

UnfinishedFile& UnfinishedFile::operator=(UnfinishedFile&& other) noexcept {
  if (this != &other) {
    Forget();
    entry_ = std::exchange(other.entry_, -1);
  }
  return *this;
}

bool UnfinishedFile::Note(const PathChar* path) { return NoteEntry(path, kNotedFile); }

bool UnfinishedFile::NoteFolder(const PathChar* path) { return NoteEntry(path, kNotedFolder); }

bool UnfinishedFile::NoteEntry(const PathChar* path, int kind) {
  const StopHold hold;
  Forget();
  const std::size_t length = std::char_traits<PathChar>::length(path);
  if (length >= kLongestUnfinishedPath) {
    errno = ENAMETOOLONG;
    return false;
  }
  for (std::size_t at = 0; at < entries.size(); ++at) {
    Entry& entry = entries[at];
    int free = kFree;
    if (!entry.state.compare_exchange_strong(free, kTaken)) continue;
    std::copy_n(path, length + 1, entry.path.begin());
    entry.state.store(kind);
    entry_ = static_cast<int>(at);
    return true;
  }
  errno = EMFILE;
  return false;
}

void UnfinishedFile::Forget() {
  if (entry_ < 0) return;
  const StopHold hold;
  entries[static_cast<std::size_t>(entry_)].state.store(kFree);
  entry_ = -1;
}

bool AddStopAction(void (*action)()) {
  for (std::atomic<void (*)()>& place : stop_actions) {
    void (*empty)() = nullptr;
    if (place.compare_exchange_strong(empty, action)) return true;
  }
  return false;
}

void TakeStop() {
  if (stopping.exchange(true)) AwaitTheEnd();
  // No span begins from now on; those in progress end soon, each on a
  // thread that the stop did not interrupt.
  while (spans.load() != 0) {
  }
  for (const std::atomic<void (*)()>& place : stop_actions) {
    if (void (*const action)() = place.load(); action != nullptr) action();
  }
  for (const Entry& entry : entries) {
    const int state = entry.state.load();
    if (state == kNotedFile) RemoveForStop(entry.path.data());
    if (state == kNotedFolder) RemoveFolderForStop(entry.path.data());
  }
}

}  // namespace quill
