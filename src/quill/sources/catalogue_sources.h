#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quill/pictures/picture_collection.h"
#include "quill/sources/source_findings.h"

namespace quill {

// Where `quill catalogue` takes its pictures from: SOURCE and the options
// that say how to read it. An empty column name means the kind's own.
struct SourceOptions {
  std::string path;  // SOURCE, UTF-8
  char delimiter = ',';
  int location_level = 1;
  std::string location_field;  // camtrap-dp: the column of the deployments table
  std::string location_column;
  std::string picture_column;
  std::string date_column;
  std::string date_format;  // empty: the kind's own form
  std::vector<std::string> extensions;
  int jobs = 1;  // photos: the ExifTool processes that run at once
  // --utc-offset, in minutes east of UTC: every time written with a zone is
  // converted to it. Nothing without the option.
  std::optional<int> utc_offset;
  // --video-times utc (photos): the QuickTime dates of videos are UTC, to be
  // converted to utc_offset; otherwise they are taken as written.
  bool video_times_utc = false;
  // photos: media files above the location level go to the collection to
  // be left out (--skip-unplaced), not refused before their dates are read.
  bool keep_unplaced = false;
  // Only the locations are needed (--write-names): photos are not dated.
  bool names_only = false;
};

// Each reads one kind of source into `collection` and says where it looked
// and what it found there; every problem of the source throws FatalError
// naming the file, the row and the field, or is left to the collection's
// rules (a picture without a date or without a place).

// A Camtrap DP data package: a folder (with its datapackage.json, or with
// deployments.csv and media.csv) or its descriptor.
SourceFindings ReadCamtrapDp(const SourceOptions& options, PictureCollection& collection);
// A table with one picture a row, columns named by the options (csv), or
// a camtrapR record table (camtrapr: the defaults are camtrapR's columns).
SourceFindings ReadRecordTable(const SourceOptions& options, bool camtrapr,
                               PictureCollection& collection);
// A Timelapse CSV export.
SourceFindings ReadTimelapse(const SourceOptions& options, PictureCollection& collection);
// A folder tree of images and videos, dated by their metadata.
SourceFindings ReadPhotos(const SourceOptions& options, PictureCollection& collection);

}  // namespace quill
