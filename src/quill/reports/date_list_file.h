#pragma once

#include <filesystem>
#include <optional>

#include "datelist/date_list_reader.h"

namespace quill {

// The file `name` in the folder a command was given, or in the working
// folder when it was given none.
std::filesystem::path PathInFolder(const std::optional<std::filesystem::path>& folder,
                                   const char* name);

// Reads the date list at `path` whole and checks it (ReadDateList), naming it
// by that path in every message. Warns on standard error of a location whose
// name is all blanks (shown and exported as an empty name) or is not UTF-8
// (its bytes go out as they are). Throws FatalError when the file cannot be
// read or is not a date list.
DateList ReadDateListFile(const std::filesystem::path& path);

}  // namespace quill
