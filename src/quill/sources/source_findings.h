#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quill/pictures/picture_collection.h"

namespace quill {

// Where a source looked for pictures and how much it found there: what a
// user needs to know when it gives none.
struct SourceFindings {
  std::string where;                    // the table, or the folder, as SOURCE names it
  std::uint64_t found = 0;              // the table's rows below its header, or the media files
  bool is_folder = false;               // photos: `found` counts media files
  std::vector<std::string> extensions;  // photos: the extensions read
  std::map<std::string, std::uint64_t> passed_over;  // photos: see FoundMedia
};

// Why the catalogue would hold no `what` ("picture", "location name"): the
// source holds none, naming where it was looked for (and for a folder, the
// extensions read and the files passed over for theirs), or all that it
// holds was left out, with the counts of `collection`.
std::string DescribeNothingFound(const SourceFindings& findings,
                                 const PictureCollection& collection, const char* what);

// "12 files under photos were passed over for their extension: 10 .txt, 2
// .cr2 (--ext names the extensions to read)"; empty when none was.
std::string DescribePassedOver(const SourceFindings& findings);

}  // namespace quill
