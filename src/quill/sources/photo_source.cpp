#include "quill/photos/media_date_choice.h"
#include "quill/photos/media_dates.h"
#include "quill/pictures/local_times.h"
#include "quill/sources/catalogue_sources.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"

namespace quill {

void ReadPhotos(const SourceOptions& options, PictureCollection& collection) {
  MediaSearch search;
  search.root = PathFromUtf8(options.path);
  search.location_level = options.location_level;
  search.extensions = options.extensions;
  PictureFields fields;
  fields.date_form = kExifForm;
  fields.missing_date = "no date tag (DateTimeOriginal, CreateDate or MediaCreateDate)";
  LocalTimes local_times(options.utc_offset);
  for (const MediaFile& file : ReadMediaDates(search)) {
    // The file's path names it in every message; the tag, where one gave
    // the date.
    const SourcePlace place{file.relative_path, 0};
    fields.date = file.date_tag;
    const auto location = collection.AddLocation(file.location, place, {});
    DateReading reading = ReadExifDate(file.date);
    if (options.video_times_utc && file.date_group == kQuickTimeGroup &&
        reading.zone == WrittenZone::kNone) {
      reading.zone = WrittenZone::kUtc;
    }
    collection.AddPicture(location, file.file_name, file.date, local_times.Take(reading), place,
                          fields);
  }
  const std::string times = local_times.DescribeUtcTimes();
  if (!times.empty()) WriteMessage(options.path + ": " + times);
}

}  // namespace quill
