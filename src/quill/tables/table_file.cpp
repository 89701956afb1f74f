#include "quill/tables/table_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/fatal_error.h"
#include "base/system_error.h"
#include "quill/system/file_paths.h"

namespace quill {

TableFile::TableFile(const std::string& path) : path_(path) {
  const std::filesystem::path place = PathFromUtf8(path);
  std::error_code error;
  if (std::filesystem::is_directory(place, error))
    throw FatalError(path + " is a folder, not a table");
  file_ = OpenFile(place, "rb");
  if (file_ == nullptr) FailWithSystemError(path + " cannot be opened", errno);
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

TableFile::~TableFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t TableFile::ReadSome(char* destination, std::size_t capacity) {
  errno = 0;
  const std::size_t got = std::fread(destination, 1, capacity, file_);
  if (got == 0 && std::ferror(file_) != 0) FailWithSystemError(path_ + " cannot be read", errno);
  return got;
}

}  // namespace quill
