#include "quill/system/file_writer.h"

#include <fcntl.h>

#include <cerrno>

#include "base/stable_storage.h"

namespace quill {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Bytes written between two hints to start writing them back to disk.
[[maybe_unused]] constexpr std::size_t kWriteBackStep = std::size_t{32} << 20;

}  // namespace

FileWriter::FileWriter(std::FILE* file) : file_(file) { buffer_.reserve(kBufferSize); }

FileWriter::~FileWriter() { Abandon(); }

void FileWriter::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

int FileWriter::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) {
    if (const int error = WriteBuffered(); error != 0) return error;
  }
  if (bytes.size() >= kBufferSize) return WriteOut(bytes);
  buffer_.append(bytes);
  return 0;
}

int FileWriter::WriteBuffered() {
  const int error = WriteOut(buffer_);
  buffer_.clear();
  return error;
}

int FileWriter::WriteOut(std::string_view bytes) {
  if (bytes.empty()) return 0;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    return errno != 0 ? errno : EIO;
  }
#ifdef __linux__
  // Only a hint: the flush in Finish still makes sure of every byte.
  unhinted_ += bytes.size();
  if (unhinted_ >= kWriteBackStep) {
    if (std::fflush(file_) == 0) {
      sync_file_range(fileno(file_), static_cast<off_t>(hinted_), static_cast<off_t>(unhinted_),
                      SYNC_FILE_RANGE_WRITE);
    }
    hinted_ += unhinted_;
    unhinted_ = 0;
  }
#endif
  return 0;
}

int FileWriter::Finish() {
  if (const int error = WriteBuffered(); error != 0) return error;
  if (const int error = FlushToStableStorage(file_); error != 0) return error;
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

}  // namespace quill
