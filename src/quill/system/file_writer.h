#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace quill {

// The bytes of a file that quill writes, gathered into blocks of 1 MiB; a
// large file's pages are started on their way to disk as it grows (on
// Linux), so that the flush to stable storage at the end finds little left
// to wait for. The owner names the file in its messages: each operation
// gives 0 or the errno of its failure.
class FileWriter {
 public:
  // Takes `file`, open for writing bytes.
  explicit FileWriter(std::FILE* file);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  int Write(std::string_view bytes);
  // Writes out what is held, flushes the file to stable storage and
  // closes it.
  int Finish();
  // Closes the file as it is, after a failure.
  void Abandon();
  bool open() const { return file_ != nullptr; }

 private:
  int WriteBuffered();
  int WriteOut(std::string_view bytes);

  std::FILE* file_;
  std::string buffer_;
  std::uint64_t hinted_ = 0;    // bytes on their way to disk
  std::uint64_t unhinted_ = 0;  // bytes written since
};

}  // namespace quill
