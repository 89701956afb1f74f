#include "quill/system/new_file.h"

#include <cerrno>
#include <string>

#include "base/named_file.h"
#include "quill/system/file_paths.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace quill {
namespace {

constexpr int kAttempts = 100;

}  // namespace

NewFile CreateNewFile(const std::filesystem::path& folder, std::string_view stem) {
  NewFile made;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string path =
        PathInFolder(Utf8FromPath(folder), std::string(stem) + std::to_string(attempt));
    made.path = PathFromUtf8(path);
    made.file = CreateNamedFile(path, ExistingFile::kRefused, made.unfinished);
    if (made.file != nullptr || errno != EEXIST) return made;
  }
  return made;
}

void RemoveNewFile(const std::filesystem::path& path, UnfinishedFile& unfinished) {
  RemoveNamedFile(Utf8FromPath(path), unfinished);
}

int ProcessNumber() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

}  // namespace quill
