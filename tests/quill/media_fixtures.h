#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quill::media_fixtures {

// The bytes of a JPEG with one grey pixel and no metadata: the smallest
// file that ExifTool reads and writes tags into as a JPEG.
std::string MinimalJpeg();

// The bytes of an MP4 video with one video track and no frames, whose
// movie and track headers hold the time 0, which ExifTool reports as the
// unset clock "0000:00:00 00:00:00".
std::string MinimalMp4();

// Whether an `exiftool` program is on PATH, to make fixtures with and to
// be run by quill.
bool ExifToolInstalled();

// One file's tags to set, as ExifTool assignments ("-DateTimeOriginal=...").
struct TagsToSet {
  std::filesystem::path file;  // absolute
  std::vector<std::string> assignments;
};

// Sets the tags of all the files with one ExifTool run, in place
// (-overwrite_original); a failure fails the test.
void SetTagsWithExifTool(const std::vector<TagsToSet>& files);

}  // namespace quill::media_fixtures
