#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quill/photos/media_file.h"

namespace quill {

// The media files under a source folder, before their dates are read.
struct FoundMedia {
  // The source folder as ExifTool is given it: its absolute path in UTF-8,
  // with '/' between folders and none at the end. A file's path is this,
  // '/' and the file's relative path.
  std::string root;
  // Sorted by relative path, without dates. A file whose read_error or
  // unplaced is set already is not given to ExifTool.
  std::vector<MediaFile> files;
  // The files passed over for their extension, counted by extension in
  // lower case ("" for a name without one). Names that begin with a dot
  // are not counted.
  std::map<std::string, std::uint64_t> passed_over;
};

// The extensions read unless --ext says otherwise.
std::vector<std::string> DefaultMediaExtensions();

// Walks the folder tree under `search.root` for the files whose extensions
// are media extensions, compared without regard to case, and takes each
// one's location from the name of its folder at the location level.
//  - Files and folders whose names begin with a dot are passed over.
//  - Symbolic links are followed, to files and to folders alike (a project
//    may gather its stations' folders by links); a link to a folder that is
//    already being walked, above it, is passed over, since it leads round in
//    a loop.
//  - A media file that is no regular file (a link to nothing, say), or whose
//    path cannot go to ExifTool as it is (it holds a control character, or
//    bytes that are not UTF-8), is kept with its read_error, so that the
//    catalogue refuses it or lists it as undated: none is lost unseen.
//  - A media file above the location level, where no folder names its
//    location, is kept with its `unplaced` reason when search.keep_unplaced
//    is set, and refused otherwise.
// Throws FatalError when the source folder or a folder under it cannot be
// read, and for media files above the location level unless they are kept
// (the error lists the first such files and their number). Shows its
// progress on a terminal.
FoundMedia FindMediaFiles(const MediaSearch& search);

}  // namespace quill
