#include "catalogue/catalogue_reader.h"

#include <string_view>
#include <utility>

#include "catalogue/record_fields.h"
#include "run/folder.h"

namespace quill {

CatalogueReader::CatalogueReader(std::unique_ptr<CatalogueSource> source)
    : source_(std::move(source)), lines_(*source_) {}

bool CatalogueReader::ReadSurveyRecord(CatalogueRecord& record) {
  std::string_view line;
  if (!lines_.TakeLine(line)) return false;
  ++lines_taken_;
  ReadSurveyFields(line, lines_taken_, record);
  return true;
}

bool CatalogueReader::ReadCatalogueRecord(CatalogueRecord& record) {
  std::string_view line;
  if (!lines_.TakeLine(line)) return false;
  ++lines_taken_;
  ReadAllFields(line, lines_taken_, record);
  return true;
}

void CatalogueReader::RewindCatalogue() {
  lines_.Restart();
  lines_taken_ = 0;
}

void CatalogueReader::CloseCatalogue() { source_->Close(); }

std::unique_ptr<CatalogueReader> OpenCatalogue(Folder& folder) {
  auto source = folder.OpenForReading(kCatalogueFileName);
  if (!source) return nullptr;
  return std::make_unique<CatalogueReader>(std::move(source));
}

}  // namespace quill
