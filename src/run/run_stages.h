#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "catalogue/catalogue_record.h"
#include "catalogue/picture_table.h"
#include "catalogue/survey.h"

namespace quill {

class Folder;

// The diagnostic for memory running out where no stage names what it was
// for.
inline constexpr const char* kOutOfMemoryDiagnostic = "not enough memory for this run";

// What a run made, for a caller that reports on it.
struct RunSummary {
  std::size_t locations = 0;  // blocks in the date list, one per location
  std::size_t pictures = 0;   // pictures filed
  std::size_t periods = 0;    // period lines in the date list
};

// Where a run takes its gap threshold from, between the two passes over the
// catalogue: MAIN shows the counts and asks on the console; a command given
// the threshold beforehand just hands it over.
class GapThresholdSource {
 public:
  virtual ~GapThresholdSource() = default;
  // The survey is done and the catalogue rewound; the tables are not made yet.
  virtual void NoteSurveyCounts(const SurveyCounts& counts) = 0;
  // The tables are made: the threshold (2 to 30) the periods are cut with.
  virtual std::int32_t ChooseGapThreshold() = 0;
};

// The stages of one run, from opening "AllPictures.txt" in `folder` to
// closing "DateList.txt" there: survey, rewind, the counts to `source`, size
// the tables, the threshold from `source`, file, close the catalogue, create
// the date list, order, measure the gaps, then each location's block, and
// close the date list.
//
// Returns nothing, having read and written nothing, when the catalogue
// cannot be opened. Every fatal end is a FatalError, also running out of
// memory (its text names the tables while they are made or filled, and the
// working space while the pictures are ordered); whatever `source` throws
// goes on as it is. A date list that was created is complete and closed when
// this returns, and removed when it throws.
std::optional<RunSummary> MakeDateList(Folder& folder, GapThresholdSource& source);

// The stages of a run that put every location's pictures in date order
// with their gaps measured, with no threshold and no date list: survey,
// rewind, size the tables, file, close the catalogue, order, measure the
// gaps. Then `visit` is handed each location's name and rows, in the order
// of the date list. A catalogue that cannot be opened is a FatalError, as
// for MakeDateListWithThreshold; other fatal ends as MakeDateList's.
using OrderedRowsVisit =
    std::function<void(const NameField& name, std::span<const PictureRow> rows)>;
void VisitOrderedRows(Folder& folder, const OrderedRowsVisit& visit);

// The run that MAIN makes when the question is answered with `gap_threshold`,
// without a console: the same "DateList.txt", byte for byte, and the same
// FatalError for every fatal end. A catalogue that cannot be opened is a
// FatalError here too, and so is a threshold outside 2 to 30 (before anything
// is opened).
RunSummary MakeDateListWithThreshold(Folder& folder, std::int32_t gap_threshold);

}  // namespace quill
