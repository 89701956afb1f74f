/*
 * Opens the catalogue and creates the date list as files of one directory, joining that directory
 * to each name.
 */
#include "run/stdio_folder.h"

#include <utility>

#include "base/named_file.h"
#include "catalogue/stdio_catalogue_source.h"
#include "datelist/stdio_date_list_sink.h"

namespace quill {

StdioFolder::StdioFolder(std::string directory) : directory_(std::move(directory)) {}

std::string StdioFolder::PathOf(const std::string& name) const {
  return PathInFolder(directory_, name);
}

std::unique_ptr<CatalogueSource> StdioFolder::OpenForReading(const std::string& name) {
  // The bare name goes along with the path because diagnostics show the name alone.
  return OpenCatalogueFile(PathOf(name), name);
}

std::unique_ptr<DateListSink> StdioFolder::CreateForWriting(const std::string& name) {
  return CreateDateListFile(PathOf(name), name);
}

}  // namespace quill
