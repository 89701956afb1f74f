#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/unfinished_files.h"

namespace quill {

class FileWriter;

// Where a command writes what it makes: a file that the user keeps, or
// standard output. Every failure throws FatalError naming the output.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Everything is written: the output is complete and in place.
  virtual void Finish() = 0;
};

// A file that users keep, never half-written and never replaced by
// surprise. The bytes go to a temporary file beside it, which Finish flushes
// to stable storage and renames into place; until then an earlier file of
// that name stays as it was, and a run that fails, ends without Finish or
// is stopped from outside removes the temporary file. An existing file is
// replaced only with `force` (--force).
//
// A command opens its output before it does any work, so that an existing
// file and a folder that cannot take one are refused before any work is
// lost to the refusal, and finishes it when all is written.
class OutputFile : public ByteSink {
 public:
  // Throws FatalError when `path` exists and `force` is false, and when the
  // temporary file cannot be made.
  OutputFile(std::filesystem::path path, bool force);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes) override;
  void Finish() override;

 private:
  [[noreturn]] void Fail(const std::string& what, int error);
  void RemoveTemporary();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  UnfinishedFile unfinished_;  // the temporary file, until it is in place
  bool force_;
  std::unique_ptr<FileWriter> writer_;  // of the temporary file
};

// Standard output, written as bytes (no CR added on Windows).
class StandardOutput : public ByteSink {
 public:
  void Write(std::string_view bytes) override;
  void Finish() override;
};

// The file named by -o (UTF-8), or standard output when there is none (the
// text is empty).
std::unique_ptr<ByteSink> OpenOutput(const std::string& path, bool force);

}  // namespace quill
