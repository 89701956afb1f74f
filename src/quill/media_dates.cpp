/*
 * Gives the default list of media file extensions, and answers every call to read media dates with
 * a FatalError.
 */
#include "quill/media_dates.h"

#include "base/fatal_error.h"

namespace quill {

std::vector<std::string> DefaultMediaExtensions() {
  return {"jpg", "jpeg", "tif", "tiff", "png", "avi", "mp4", "mov", "mts"};
}

std::vector<MediaFile> ReadMediaDates(const MediaSearch& /*search*/) {
  throw FatalError("reading media files is not available in this build");
}

}  // namespace quill
