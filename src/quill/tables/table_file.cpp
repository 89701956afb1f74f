/*
 * Checks and opens the path while the base class's argument is computed, so a folder or a failed
 * open throws before any FileSource exists.
 */
#include "quill/tables/table_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/fatal_error.h"
#include "base/system_error.h"
#include "quill/system/file_paths.h"

namespace quill {
namespace {

std::FILE* OpenTable(const std::string& path) {
  const std::filesystem::path place = PathFromUtf8(path);
  std::error_code error;
  // With an error code this test does not throw: a failed lookup gives false, and the open below
  // reports it.
  if (std::filesystem::is_directory(place, error)) {
    throw FatalError(path + " is a folder, not a table");
  }
  std::FILE* file = OpenFile(place, "rb");
  if (file == nullptr) FailWithSystemError(path + " cannot be opened", errno);
  std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

}  // namespace

TableFile::TableFile(const std::string& path) : FileSource(OpenTable(path), path) {}

}  // namespace quill
