#pragma once

#include <string>
#include <string_view>

#include "base/iso_date.h"
#include "quill/pictures/picture_date.h"

namespace quill {

// Writes `date` at `at` as yyyy-mm-dd, then, where it has a time, a blank
// and hh:mm:ss, as a catalogue line holds it; returns the byte after it.
inline char* PutPictureDate(char* at, PictureDate date) {
  at = PutIsoDate(at, date.year(), date.month(), date.day());
  if (date.has_time()) {
    *at++ = ' ';
    at = PutIsoTime(at, date.hour(), date.minute(), date.second());
  }
  return at;
}

// Appends the catalogue line of one picture to `out`, in the columns that
// quillanderby reads: the location in 1-25 and the picture's name in 27-51,
// each filled up with blanks; the date as yyyy-mm-dd in 53-62; where the
// picture has a time, a blank and hh:mm:ss in 64-71; CR LF. Both names fit
// their columns already (see catalogue_names.h).
void AppendCatalogueLine(std::string& out, std::string_view location, std::string_view picture,
                         PictureDate date);

}  // namespace quill
