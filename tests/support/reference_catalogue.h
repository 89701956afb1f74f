#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill::test_support {

// A second, deliberately plain reading of the catalogue, written straight
// from the file layout, against which the program's fast reader is compared
// (by the line splitter's tests and the fuzz targets).

// The lines of a catalogue without their line ends: a line ends at LF, a CR
// right before the LF belongs to the line end, a last line without LF counts.
std::vector<std::string_view> SplitCatalogueLines(std::string_view bytes);

struct ReferenceRecord {
  std::string name;     // columns 1-25, blank-extended
  std::string picture;  // columns 27-51
  bool year_read = false;
  bool month_read = false;
  bool day_read = false;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;

  bool AllRead() const { return year_read && month_read && day_read; }
};

// Every field of one line. A field after one that cannot be read is left
// unread.
ReferenceRecord ReadReferenceRecord(std::string_view line);

}  // namespace quill::test_support
