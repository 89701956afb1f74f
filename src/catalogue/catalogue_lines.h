#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_source.h"

namespace quill {

// Splits a catalogue into lines, reading it in large blocks into one buffer
// that is reused for the whole run. A line is handed out as a view into the
// buffer: nothing is copied and nothing is allocated per line. A line longer
// than the buffer makes the buffer grow, so a line of any length works.
class CatalogueLines {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{256} * 1024;

  explicit CatalogueLines(CatalogueSource& source);

  // The next line without its line end (LF, or CR LF), or false at the end of
  // the file. The view stays valid until the next call.
  bool TakeLine(std::string_view& line);
  // Starts again at the first byte of the file.
  void Restart();

 private:
  bool FillBuffer();

  CatalogueSource& source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first byte not yet handed out
  std::size_t end_ = 0;    // one past the last byte read
  bool at_end_of_file_ = false;
};

}  // namespace quill
