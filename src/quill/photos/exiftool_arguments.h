#pragma once

#include <span>
#include <string_view>

#include "quill/photos/media_walk.h"
#include "quill/system/temporary_file.h"

namespace quill {

// Whether ExifTool is given the file: every one found, unless the walk
// already knows why it cannot be read, or that it has no place in the
// catalogue.
inline bool IsGivenToExifTool(const MediaFile& file) {
  return file.read_error.empty() && file.unplaced.empty();
}

// Writes the argument file (-@) of one ExifTool process, which reads the
// dates of `files` (some of `found.files`), UTF-8, one argument a line: the
// options, then the path of each of them given to ExifTool, in their order.
// The options ask for JSON, whose strings are quoted and escaped, so that
// every file's report is told apart whatever its name; file names in UTF-8
// on every system; the date tags and ExifTool's error for a file, with the
// dates as the files hold them (no date format, no time-zone shift); 64-bit
// offsets, so that a video over 4 GB is read to its end. ExifTool takes a
// line as it stands but for a '#' or '-' at its start, white space there
// and the line end; a path is absolute and free of control characters, so
// it cannot be taken for anything but a file.
void WriteExifToolArguments(const FoundMedia& found, std::span<const MediaFile> files,
                            TemporaryFile& arguments);

// Whether `source_file`, the path in one of ExifTool's reports, is the one
// that `file` was given as.
bool IsExifToolPathOf(std::string_view source_file, const FoundMedia& found, const MediaFile& file);

}  // namespace quill
