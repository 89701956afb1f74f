#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// The metadata tags that date a photo or a video, in the order they are
// taken, by ExifTool's names:
//  - DateTimeOriginal: when the camera took the picture (EXIF; also the
//    RIFF header of an AVI video, and XMP where a camera writes it there);
//  - CreateDate: when the picture was written (EXIF DateTimeDigitized), and
//    for a QuickTime video (MP4, MOV) the creation time in its movie header;
//  - MediaCreateDate: for a QuickTime video, the creation time in the header
//    of its first track. It is normally the movie's own time, and comes
//    last so that it stands in where a camera left the movie header's time
//    at zero.
// The same order serves photos and videos: a video with a DateTimeOriginal
// of its own has the camera's clock time there.
inline constexpr std::array<std::string_view, 3> kMediaDateTags = {"DateTimeOriginal", "CreateDate",
                                                                   "MediaCreateDate"};

// What a file's metadata holds for each of kMediaDateTags, in that order:
// empty for a tag it does not have.
using MediaDateValues = std::array<std::string, kMediaDateTags.size()>;

// The date a file is given, and the tag that gave it; both empty when it has
// none of the tags.
struct ChosenDate {
  std::string_view date;
  std::string_view tag;
};

// Takes the first tag that holds a date. A tag that holds only an unset
// clock ("0000:00:00 00:00:00", or blanks in place of the digits) is passed
// over for a later one that holds a date; when every tag the file has holds
// an unset clock, the first of them is taken as it is, so that the picture
// is refused as undated with the value its camera wrote.
ChosenDate ChooseMediaDate(const MediaDateValues& values);

}  // namespace quill
