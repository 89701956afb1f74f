#include "catalogue/stdio_catalogue_source.h"

#include <cstdio>
#include <string>

#include "base/file_source.h"
#include "base/named_file.h"

namespace quill {

std::unique_ptr<CatalogueSource> OpenCatalogueFile(const std::string& path,
                                                   const std::string& name) {
  std::FILE* file = OpenNamedFile(path, "rb");
  if (file == nullptr) return nullptr;
  if (std::setvbuf(file, nullptr, _IONBF, 0) != 0) {
    std::fclose(file);
    return nullptr;
  }
  // Opening a folder for reading succeeds on some systems; reading it does
  // not. One byte read and pushed back tells a readable file from the rest.
  const int first = std::getc(file);
  if (first == EOF ? std::ferror(file) != 0 : std::ungetc(first, file) == EOF) {
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<FileSource>(file, name);
}

}  // namespace quill
