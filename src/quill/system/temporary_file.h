#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/unfinished_files.h"

namespace quill {

// A file of quill's own in the system's temporary folder, for the time of
// one piece of work (the arguments handed to another program, what it
// writes to its standard error). It is made new and empty, named
// "quill-<process>-<what>-<number>", and removed with everything in it when
// the object goes away, or when the run is stopped from outside. Every
// failure throws FatalError.
class TemporaryFile {
 public:
  // `what` says in the name what the file holds ("exiftool-arguments").
  explicit TemporaryFile(std::string_view what);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Appends `bytes`; Close writes out what is still held and closes the
  // file, after which another program may open it.
  void Write(std::string_view bytes);
  void Close();

  // The first `limit` bytes of the file as it is now (another program may
  // have written it).
  std::string ReadStart(std::size_t limit) const;

 private:
  [[noreturn]] void Fail(const std::string& what, int error) const;

  std::filesystem::path path_;
  UnfinishedFile unfinished_;
  std::FILE* file_ = nullptr;
};

}  // namespace quill
