#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "datelist/date_list_reader.h"

namespace quill {

// How many pictures each location of a date list has on each day from its
// first period's start to its last one's stop: the strip under its bars.
struct PictureDays {
  // Location i's days are counts[offsets[i]] to counts[offsets[i + 1] - 1].
  std::vector<std::size_t> offsets;
  std::vector<std::uint32_t> counts;

  std::span<const std::uint32_t> CountsOf(std::size_t location) const {
    return std::span<const std::uint32_t>(counts).subspan(
        offsets[location], offsets[location + 1] - offsets[location]);
  }
};

// Counts the pictures of the catalogue at `path` (UTF-8) with
// the core's catalogue reader, matching each to its location of `list` by
// the 25 bytes of its name, and its day by its year, month and day. Warns on
// standard error of the pictures that fall outside: those of locations that
// the date list does not hold, and those without a calendar date or outside
// their location's days. Throws FatalError on a catalogue that cannot be
// read, naming its line.
PictureDays CountPictureDays(const std::string& path, const DateList& list);

}  // namespace quill
