#pragma once

#include <cstdio>
#include <filesystem>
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

}  // namespace quill
