/*
 * Gives each object a directory of its own, made by the constructor and deleted with its contents
 * by the destructor. The methods join the names they are given to that directory's path, and files
 * are written and read in binary, so bytes come back exactly as they went in.
 */
#include "scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace quill::e2e {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "quillanderby-e2e-XXXXXX").string();
  // mkdtemp replaces the six X in place, so it needs a writable buffer, and afterwards pattern
  // holds the path of the new folder.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing; an exception leaving a
  // destructor would end the test program.
  fs::remove_all(path_, ignored);  // a symbolic link is removed, never followed
}

void ScratchFolder::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Checked after close, because buffered bytes may fail only when flushed; a failed open shows
  // here too.
  if (!file) throw std::runtime_error("cannot write " + (path_ / name).string());
}

void ScratchFolder::MakeFolder(const std::string& name) const {
  fs::create_directory(path_ / name);
}

void ScratchFolder::MakeLink(const std::string& name, const fs::path& target) const {
  fs::create_symlink(target, path_ / name);
}

std::optional<std::string> ScratchFolder::ReadFile(const std::string& name) const {
  // Tested first because file_size throws for an absent file and would follow a symbolic link.
  if (!fs::is_regular_file(StatusOf(name))) return std::nullopt;
  std::ifstream file(path_ / name, std::ios::binary);
  std::string bytes(fs::file_size(path_ / name), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot read " + (path_ / name).string());
  return bytes;
}

fs::file_status ScratchFolder::StatusOf(const std::string& name) const {
  return fs::symlink_status(path_ / name);
}

std::set<std::string> ScratchFolder::Entries() const { return EntriesOf(""); }

std::set<std::string> ScratchFolder::EntriesOf(const std::string& folder) const {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_ / folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace quill::e2e
