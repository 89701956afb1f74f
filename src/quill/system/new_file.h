#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/unfinished_files.h"

namespace quill {

// A file that this process has just made, open for writing bytes. Until its
// owner finishes it or removes it (forgetting it in `unfinished`, in the
// StopHold of that step), a stop of the run removes it.
struct NewFile {
  std::FILE* file = nullptr;  // null when none could be made
  std::filesystem::path path;
  UnfinishedFile unfinished;
};

// Makes a file in `folder` that did not exist before, named `stem` and a
// number, and opens it for writing bytes ("wb"). Nothing else can have
// opened the same file in between; with this process's number in `stem`,
// the name is this run's own. When none can be made, `file` is null and
// errno says why.
NewFile CreateNewFile(const std::filesystem::path& folder, std::string_view stem);

// Removes the file at `path`, which this run made, and forgets it in
// `unfinished`, in one StopHold.
void RemoveNewFile(const std::filesystem::path& path, UnfinishedFile& unfinished);

// This process's number, for the names of temporary files.
int ProcessNumber();

// What a kept file or folder (OutputFile, OutputFolder) takes of its path:
// whether anything is at `path`, a link counted as itself and not followed.
bool IsTaken(const std::filesystem::path& path);

// The refusal of a kept file or folder whose path is taken: throws
// FatalError.
[[noreturn]] void RefuseTaken(const std::filesystem::path& path);

// ".NAME<what><process>-": a hidden name beside `path`, this run's own, to
// which CreateNewFile (or a folder's maker) adds a number.
std::string HiddenStem(const std::filesystem::path& path, std::string_view what);

// The folder that holds `path`: its parent, or "." when it has none.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Puts the entries of a folder on stable storage, such as a rename into it
// (on POSIX systems; a Windows folder holds no entries of its own to flush).
void FlushFolder(const std::filesystem::path& folder);

}  // namespace quill
