#pragma once

#include <cstddef>
#include <vector>

#include "quill/photos/media_file.h"

namespace quill {

// Finds the media files under `search.root` (names beginning with a dot
// are passed over, files and folders alike) and reads the dates of all of
// them with `processes` ExifTool processes at once (1 to
// kMostExifToolProcesses; fewer when there are fewer files), each given a
// contiguous share of the files in the order of the walk, so that it reads
// neighbouring files. The files come in the order of their relative paths,
// each with what its process reported, so that the result is the same for
// any number of processes. Throws FatalError when ExifTool is missing
// (saying how to install it) or one of its processes fails, and when a
// media file lies above the location level; the other processes are stopped
// then. A single file that cannot be read comes back without a date, with
// its read_error. Shows its progress on a terminal.
std::vector<MediaFile> ReadMediaDates(const MediaSearch& search, std::size_t processes);

}  // namespace quill
