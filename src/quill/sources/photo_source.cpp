/*
 * Fills the collection from a folder tree of images and videos. The options become a search, which
 * finds the files with or without their dates. Each file then goes one of three ways: set aside as
 * unplaced, entered by its location alone, or added as a picture with its date. One LocalTimes
 * takes all the date readings, so its warning comes after the loop.
 */
#include <cstddef>
#include <string_view>
#include <utility>

#include "quill/photos/media_date_choice.h"
#include "quill/photos/media_dates.h"
#include "quill/pictures/local_times.h"
#include "quill/sources/catalogue_sources.h"
#include "quill/system/file_paths.h"

namespace quill {

SourceFindings ReadPhotos(const SourceOptions& options, PictureCollection& collection) {
  MediaSearch search;
  search.root = PathFromUtf8(options.path);
  search.location_level = options.location_level;
  search.extensions = options.extensions;
  search.keep_unplaced = options.keep_unplaced;
  PictureFields fields;
  fields.date_form = kExifForm;
  LocalTimes local_times(options.utc_offset);
  // With names_only the dates are not read at all, and `jobs` has no effect.
  FoundMedia found = options.names_only
                         ? FindMediaFiles(search)
                         : ReadMediaDates(search, static_cast<std::size_t>(options.jobs));
  for (const MediaFile& file : found.files) {
    // The file's path names it in every message; the tag, where one gave
    // the date.
    const SourcePlace place{file.relative_path, 0};
    // Tested before names_only, so a file without a place is set aside in both modes and its
    // location is never added.
    if (!file.unplaced.empty()) {
      collection.AddUnplaced(place, {}, file.unplaced);
      continue;
    }
    if (options.names_only) {
      collection.AddLocation(file.location, place, {});
      continue;
    }
    // `fields` is shared by all pictures, so the tag and the reason for a missing date are set on
    // each pass; otherwise the previous file's would carry over.
    fields.date = file.date_tag;
    // A file without a date tag says why, where the reason is known.
    fields.missing_date = file.read_error.empty()
                              ? "no date tag (DateTimeOriginal, CreateDate or MediaCreateDate)"
                              : std::string_view(file.read_error);
    const auto location = collection.AddLocation(file.location, place, {});
    DateReading reading = ReadExifDate(file.date);
    // The zone has to be set before Take receives the reading. A date written with its own zone
    // keeps it, and dates from other groups are left alone.
    if (options.video_times_utc && file.date_group == kQuickTimeGroup &&
        reading.zone == WrittenZone::kNone) {
      reading.zone = WrittenZone::kUtc;
    }
    collection.AddPicture(location, file.file_name, file.date, local_times.Take(reading), place,
                          fields);
  }
  local_times.WarnOfUtcTimes(options.path);
  SourceFindings findings;
  findings.where = options.path;
  // Includes the files set aside as unplaced.
  findings.found = found.files.size();
  findings.is_folder = true;
  findings.extensions = options.extensions;
  findings.passed_over = std::move(found.passed_over);
  return findings;
}

}  // namespace quill
