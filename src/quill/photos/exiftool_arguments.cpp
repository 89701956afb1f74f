#include "quill/photos/exiftool_arguments.h"

#include <array>

#include "quill/photos/media_date_choice.h"

namespace quill {
namespace {

// -fast leaves out the search for trailers after a JPEG's image data and
// beyond the audio and video data of an AVI, where no date tag lies. -G
// names each tag's group, which tells a video's QuickTime dates (UTC by the
// format's rule) from dates written in local time. -fast2 would lose dates:
// it skips maker notes, where a Reconyx HyperFire keeps the time it took a
// picture (and the only one where the EXIF block has none), and stops at the
// media data of a QuickTime file, which a phone writes before the movie box
// that holds the times.
constexpr std::array<std::string_view, 9> kOptions = {
    "-charset", "filename=utf8", "-api",  "LargeFileSupport=1", "-json", "-G",
    "-quiet",   "-fast",         "-Error"};

}  // namespace

void WriteExifToolArguments(const FoundMedia& found, std::span<const MediaFile> files,
                            TemporaryFile& arguments) {
  for (const std::string_view option : kOptions) {
    arguments.Write(option);
    arguments.Write("\n");
  }
  for (const std::string_view tag : kMediaDateTags) {
    arguments.Write("-");
    arguments.Write(tag);
    arguments.Write("\n");
  }
  for (const MediaFile& file : files) {
    if (!IsGivenToExifTool(file)) continue;
    arguments.Write(found.root);
    arguments.Write("/");
    arguments.Write(file.relative_path);
    arguments.Write("\n");
  }
  arguments.Close();
}

bool IsExifToolPathOf(std::string_view source_file, const FoundMedia& found,
                      const MediaFile& file) {
  const std::string_view root = found.root;
  const std::string_view relative = file.relative_path;
  return source_file.size() == root.size() + 1 + relative.size() &&
         source_file.substr(0, root.size()) == root && source_file[root.size()] == '/' &&
         source_file.substr(root.size() + 1) == relative;
}

}  // namespace quill
