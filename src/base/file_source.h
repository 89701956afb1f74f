#pragma once

#include <cstdio>
#include <string>

#include "base/catalogue_source.h"

namespace quill {

// An open file read through the seam of the readers, with stdio: the
// catalogue's file and quill's tables alike. `name` names it in every
// diagnostic ("AllPictures.txt cannot be read: ..."). It owns the file and
// closes it when it goes away, if Close has not.
class FileSource : public CatalogueSource {
 public:
  FileSource(std::FILE* file, std::string name);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t ReadSome(char* destination, std::size_t capacity) override;
  void Rewind() override;
  void Close() override;

  const std::string& name() const { return name_; }

 private:
  [[noreturn]] void Fail(const char* what) const;

  std::FILE* file_;
  std::string name_;
};

}  // namespace quill
