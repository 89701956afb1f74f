#include "run/stdio_folder.h"

#include <utility>

#include "catalogue/stdio_catalogue_source.h"
#include "datelist/stdio_date_list_sink.h"

namespace quill {
namespace {

bool EndsInSeparator(const std::string& directory) {
  const char last = directory.back();
#ifdef _WIN32
  return last == '/' || last == '\\' || last == ':';
#else
  return last == '/';
#endif
}

}  // namespace

StdioFolder::StdioFolder(std::string directory) : directory_(std::move(directory)) {}

std::string StdioFolder::PathOf(const std::string& name) const {
  if (directory_.empty()) return name;
  // A forward slash separates on Windows as well.
  return EndsInSeparator(directory_) ? directory_ + name : directory_ + '/' + name;
}

std::unique_ptr<CatalogueSource> StdioFolder::OpenForReading(const std::string& name) {
  return OpenCatalogueFile(PathOf(name), name);
}

std::unique_ptr<DateListSink> StdioFolder::CreateForWriting(const std::string& name) {
  return CreateDateListFile(PathOf(name), name);
}

}  // namespace quill
