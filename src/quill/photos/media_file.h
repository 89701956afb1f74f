#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quill {

// Where to look for media files, and which ones to take.
struct MediaSearch {
  std::filesystem::path root;  // the source folder
  // The folder level below `root` whose name is the location: 1 is the
  // first level (root/Station A/...).
  int location_level = 1;
  // The extensions of the files to read, lower case, without the dot;
  // compared without regard to case.
  std::vector<std::string> extensions;
  // Whether a media file above the location level is kept, with its
  // `unplaced` reason, for the catalogue to leave out and list
  // (--skip-unplaced); otherwise the walk refuses it.
  bool keep_unplaced = false;
};

// One media file found under the source folder, with the date its metadata
// holds.
struct MediaFile {
  std::string location;       // the name of the folder at the location level, UTF-8
  std::string file_name;      // UTF-8
  std::string relative_path;  // from the source folder, folders separated by '/', for messages
  // The date as ExifTool reports it ("2019:05:03 10:00:00", perhaps with
  // subseconds or a zone); empty when the file has none of the date tags
  // or could not be read.
  std::string date;
  // The tag that gave it ("DateTimeOriginal", "CreateDate",
  // "MediaCreateDate"); empty when none did.
  std::string date_tag;
  // Its group ("EXIF", "QuickTime", ...), where ExifTool named one.
  std::string date_group;
  // Why there is no date although the file may hold one: ExifTool could
  // not read it ("ExifTool: File format error"), or it was not given to
  // ExifTool (a name with a control character, a link to nothing). Empty
  // when ExifTool read the file, and for a file that has a date.
  std::string read_error;
  // Why the file has no place in the catalogue: it lies above the location
  // level, where no folder names its location. Such a file has no location
  // and is not given to ExifTool. Empty for every other file.
  std::string unplaced;
};

}  // namespace quill
