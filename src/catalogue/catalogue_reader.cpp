/*
 * Opens the catalogue and lets one reader pass over it again from its start.
 */
#include "catalogue/catalogue_reader.h"

#include <utility>

#include "base/folder.h"

namespace quill {

// Needs source_ declared before lines_, which keeps a reference to the object source_ owns.
CatalogueReader::CatalogueReader(std::unique_ptr<CatalogueSource> source)
    : source_(std::move(source)), lines_(*source_) {}

void CatalogueReader::RewindCatalogue() {
  lines_.Restart();
  // The next pass numbers its lines from 1 again.
  lines_taken_ = 0;
}

void CatalogueReader::CloseCatalogue() { source_->Close(); }

std::unique_ptr<CatalogueReader> OpenCatalogue(Folder& folder) {
  auto source = folder.OpenForReading(kCatalogueFileName);
  if (!source) return nullptr;
  return std::make_unique<CatalogueReader>(std::move(source));
}

}  // namespace quill
