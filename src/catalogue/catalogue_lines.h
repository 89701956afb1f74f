#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/catalogue_source.h"

namespace quill {

// Splits a catalogue into lines, reading it in large blocks into one buffer
// that is reused for the whole run. A line is handed out as a view into the
// buffer: nothing is copied and nothing is allocated per line. A line longer
// than the buffer makes the buffer grow, so a line of any length works.
class CatalogueLines {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{256} * 1024;
  static constexpr std::size_t kPageSize = 4096;

  explicit CatalogueLines(CatalogueSource& source);

  // Hands every line from here to the end of the file to `take`, in order,
  // each without its line end (LF, or CR LF) as a view that stays valid
  // until `take` returns. When `take` throws, the place stays after the line
  // it threw on. Inline, since it runs once per line: the lines that end
  // inside the buffer are found with the cursor held in locals (the work
  // done per line copies bytes, and a byte copy may alias any member, which
  // would make the cursor be reloaded from memory for every line).
  template <typename Take>
  void TakeEveryLine(Take&& take) {
    std::string_view line;
    for (;;) {
      const char* const base = buffer_.data();
      const char* const end = base + end_;
      const char* at = base + begin_;
      {
        // Writes the place back when the block's lines are taken, or when
        // `take` throws, rather than once per line.
        const PlaceKeeper keeper{begin_, base, at};
        while (const auto* feed = static_cast<const char*>(
                   std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) {
          const char* const start = at;
          at = feed + 1;
          take(LineEndingAt(start, feed));
        }
      }
      if (!TakeLineAcrossBlocks(line)) return;
      take(line);
    }
  }
  // Starts again at the first byte of the file.
  void Restart();

 private:
  struct PlaceKeeper {
    std::size_t& begin;
    const char* base;
    const char*& at;
    ~PlaceKeeper() { begin = static_cast<std::size_t>(at - base); }
  };

  // The line that starts at `start` and ends at the line feed at `feed`,
  // without the feed and without a carriage return right before it.
  static std::string_view LineEndingAt(const char* start, const char* feed) {
    const char* end = feed;
    if (end > start && end[-1] == '\r') --end;
    return {start, static_cast<std::size_t>(end - start)};
  }
  // The next line when the rest of the buffer holds no line feed: reads on.
  // False at the end of the file.
  bool TakeLineAcrossBlocks(std::string_view& line);
  bool FillBuffer();

  CatalogueSource& source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first byte not yet handed out
  std::size_t end_ = 0;    // one past the last byte read
  std::size_t read_ = 0;   // bytes read since the file's start: where the next read begins
  bool at_end_of_file_ = false;
};

}  // namespace quill
