#include "run/stdio_folder.h"

#include "catalogue/stdio_catalogue_source.h"
#include "datelist/stdio_date_list_sink.h"

namespace quill {

std::unique_ptr<CatalogueSource> StdioFolder::OpenForReading(const std::string& name) {
  return OpenCatalogueFile(name);
}

std::unique_ptr<DateListSink> StdioFolder::CreateForWriting(const std::string& name) {
  return CreateDateListFile(name);
}

}  // namespace quill
