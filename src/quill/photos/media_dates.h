#pragma once

#include "quill/photos/media_walk.h"

namespace quill {

// Finds the media files under `search.root` (names beginning with a dot
// are passed over, files and folders alike; see FindMediaFiles) and reads
// the dates of all of them with one ExifTool process. The files come in
// the order of their relative paths. Throws FatalError when ExifTool is
// missing (saying how to install it) or fails as a whole, and when a media
// file lies above the location level unless search.keep_unplaced is set; a
// single file that cannot be read comes back without a date, with its
// read_error. Shows its progress on a terminal.
FoundMedia ReadMediaDates(const MediaSearch& search);

}  // namespace quill
