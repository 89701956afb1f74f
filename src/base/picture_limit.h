#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace quill {

// Every count of the run is a 32-bit signed integer, so a catalogue may hold
// at most this many pictures. Both passes stop there: the survey counts no
// further, and filing, which meets more only in a catalogue that grew
// between the passes, files no further.
inline constexpr auto kMostPictures =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// Ends the run: the catalogue holds more pictures than the counts can hold.
[[noreturn]] void RejectTooManyPictures();

}  // namespace quill
