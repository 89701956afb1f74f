#pragma once

#include <string>
#include <string_view>

namespace quill {

// Whether a data package may name a resource's file with `path`, as its
// descriptor writes it: a path relative to the descriptor's folder that stays
// inside that folder. Empty when it may; otherwise why not, to follow the
// path in a message ("is a URL: ..."). Refused are
//  - an empty path;
//  - a URL (anything with "://": https, ftp, s3, file), which quill does not
//    download;
//  - an absolute path ("/data/media.csv", "\\server\share", "C:/media.csv",
//    "C:media.csv");
//  - a path with a ".." part, which could lead out of the package's folder,
//    and which data packages do not use;
//  - a packed table ("media.csv.gz", ".zip"), which quill does not unpack
//    and would otherwise read as text.
// Both '/' and '\' count as separators, so that a path refused on one
// system is refused on every one. Only the text is judged: a link inside
// the package's folder is followed wherever it leads, as the package's
// owner made it.
std::string JudgeResourcePath(std::string_view path);

}  // namespace quill
