#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/catalogue_source.h"
#include "catalogue/catalogue_lines.h"
#include "catalogue/catalogue_record.h"
#include "catalogue/record_fields.h"

namespace quill {

class Folder;

// The picture catalogue, open from OpenCatalogue to CloseCatalogue. Counts
// the lines taken since it was opened or rewound, for diagnostics.
class CatalogueReader {
 public:
  explicit CatalogueReader(std::unique_ptr<CatalogueSource> source);

  // Reads every record from here to the end of the catalogue into `record`,
  // handing it to `visit` after each read, in one loop that keeps the
  // reader's place in locals: the survey's read (name, picture field and
  // year) or the filing's (every field). A line whose number field cannot be
  // read ends the pass with FatalError naming the line; the place is then
  // after that line. Inline: each pass runs once per line.
  template <typename Visit>
  void ReadEverySurveyRecord(CatalogueRecord& record, Visit&& visit) {
    ReadEveryRecord<ReadSurveyFields>(record, visit);
  }
  template <typename Visit>
  void ReadEveryCatalogueRecord(CatalogueRecord& record, Visit&& visit) {
    ReadEveryRecord<ReadAllFields>(record, visit);
  }
  void RewindCatalogue();
  void CloseCatalogue();

  std::int64_t LinesTaken() const { return lines_taken_; }

 private:
  // The count of lines taken, kept in a local during a pass and written
  // back when the pass ends, or when it throws.
  struct CountKeeper {
    std::int64_t& count;
    mutable std::int64_t taken;
    ~CountKeeper() { count = taken; }
  };

  template <void (*ReadFields)(std::string_view, std::int64_t, CatalogueRecord&), typename Visit>
  void ReadEveryRecord(CatalogueRecord& record, Visit& visit) {
    const CountKeeper keeper{lines_taken_, lines_taken_};
    lines_.TakeEveryLine([&](std::string_view line) {
      ReadFields(line, ++keeper.taken, record);
      visit(record);
    });
  }

  std::unique_ptr<CatalogueSource> source_;
  CatalogueLines lines_;
  std::int64_t lines_taken_ = 0;
};

// Opens "AllPictures.txt" in `folder`; null when it cannot be opened.
std::unique_ptr<CatalogueReader> OpenCatalogue(Folder& folder);

}  // namespace quill
