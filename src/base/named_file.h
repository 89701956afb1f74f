#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quill {

class UnfinishedFile;

// Opens the file at `path` with a stdio `mode` ("rb", "wb"), the path given
// as UTF-8 text on every system: on Windows, whose own paths are UTF-16, it
// is converted, so that a folder named "Saison été" opens there too. Null
// when the file cannot be opened, with errno set.
std::FILE* OpenNamedFile(const std::string& path, const char* mode);

// The path of the file `name` in `folder`, both UTF-8: `name` as it stands
// when `folder` is empty (the working folder), else the two with a '/'
// between them, which separates on Windows as well, unless `folder` ends
// in a separator already. The one way both programs join a folder and a
// name, so that a path is written alike in every message.
std::string PathInFolder(std::string_view folder, std::string_view name);

// What CreateNamedFile does with a file that is there already.
enum class ExistingFile {
  kRefused,  // fails with errno EEXIST: only a new file is made
  kEmptied,  // empties it, as stdio's "wb" does
};

// Creates the file at `path` (UTF-8) and opens it for writing bytes ("wb")
// as a file this run is writing: it is noted in `unfinished` before it is
// created, in one StopHold with the creation, so that a stop removes it from
// the moment it exists (base/unfinished_files.h). On Windows it is opened so
// that it can be removed while it is open, as a stop does. Null, with errno
// set and nothing noted, when it cannot be created; a file that was there
// and cannot be opened is left as it is.
std::FILE* CreateNamedFile(const std::string& path, ExistingFile existing,
                           UnfinishedFile& unfinished);

// Removes the file at `path` and forgets it in `unfinished`, in one
// StopHold; whether it is gone.
bool RemoveNamedFile(const std::string& path, UnfinishedFile& unfinished);

}  // namespace quill
