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

// ExifTool's group (family 0, as -G names it) of a date: "EXIF", "XMP",
// "QuickTime", "RIFF", ...; for each of kMediaDateTags, in that order.
using MediaDateGroups = std::array<std::string, kMediaDateTags.size()>;

// The group of the QuickTime dates of MP4 and MOV videos (CreateDate,
// MediaCreateDate), which the format says are UTC, and which many camera
// traps write in local time all the same.
inline constexpr std::string_view kQuickTimeGroup = "QuickTime";

// Where a file holds one tag in several groups, the value taken is that of
// EXIF, else XMP, else the first group reported: as ExifTool takes it
// without -G (XMP over QuickTime in a video, EXIF over XMP in a photo).
// Whether the value of `group` is taken over that of `taken`.
bool IsPreferredGroup(std::string_view group, std::string_view taken);

// The date a file is given, the tag that gave it and that tag's index in
// kMediaDateTags; empty, empty and kMediaDateTags.size() when it has none
// of the tags.
struct ChosenDate {
  std::string_view date;
  std::string_view tag;
  std::size_t index = kMediaDateTags.size();
};

// Takes the first tag that holds a date. A tag that holds only an unset
// clock ("0000:00:00 00:00:00", or blanks in place of the digits) is passed
// over for a later one that holds a date; when every tag the file has holds
// an unset clock, the first of them is taken as it is, so that the picture
// is refused as undated with the value its camera wrote.
ChosenDate ChooseMediaDate(const MediaDateValues& values);

}  // namespace quill
