#pragma once

#include <string>

#include "datelist/date_list_reader.h"

namespace quill {

// Reads the date list at `path` (UTF-8) whole and checks it (ReadDateList), naming it
// by that path in every message. Warns on standard error of a location whose
// name is all blanks (shown and exported as an empty name) or is not UTF-8
// (its bytes go out as they are). Throws FatalError when the file cannot be
// read or is not a date list; for one missing from a folder that is there,
// the message names the step that makes it (quill periods).
DateList ReadDateListFile(const std::string& path);

}  // namespace quill
