#pragma once

#include <cstddef>

#include "quill/photos/media_walk.h"

namespace quill {

// Finds the media files under `search.root` (names beginning with a dot
// are passed over, files and folders alike; see FindMediaFiles) and reads
// the dates of all of them with `processes` ExifTool processes at once (1
// to kMostExifToolProcesses; fewer when there are fewer files), each given a
// contiguous share of the files in the order of the walk, so that it reads
// neighbouring files. The files come in the order of their relative paths,
// each with what its process reported, so that the result is the same for
// any number of processes. Throws FatalError when ExifTool is missing
// (saying how to install it) or one of its processes fails (the others are
// stopped then), and when a media file lies above the location level unless
// search.keep_unplaced is set; a single file that cannot be read comes back
// without a date, with its read_error. Shows its progress on a terminal.
FoundMedia ReadMediaDates(const MediaSearch& search, std::size_t processes);

}  // namespace quill
