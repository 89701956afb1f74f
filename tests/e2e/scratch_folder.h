#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quill::e2e {

// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes away. Each run of the program gets
// its own, as its working directory.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Creates or empties the file `name` and writes `bytes` into it, in place:
  // an existing file keeps its identity, as an editor saving over it would.
  void WriteFile(const std::string& name, std::string_view bytes) const;
  void MakeFolder(const std::string& name) const;
  void MakeLink(const std::string& name, const std::filesystem::path& target) const;

  // The bytes of the regular file `name`; nothing when no regular file of
  // that name is there (absent, a folder, a symbolic link).
  std::optional<std::string> ReadFile(const std::string& name) const;
  // What stands at `name`, without following a symbolic link.
  std::filesystem::file_status StatusOf(const std::string& name) const;
  // The names of everything directly in the folder, or in its subfolder
  // `folder`.
  std::set<std::string> Entries() const;
  std::set<std::string> EntriesOf(const std::string& folder) const;

 private:
  std::filesystem::path path_;
};

}  // namespace quill::e2e
