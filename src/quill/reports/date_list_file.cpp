#include "quill/reports/date_list_file.h"

#include <string>

#include "quill/reports/date_list_days.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/tables/utf8_text.h"

namespace quill {

DateList ReadDateListFile(const std::string& path) {
  DateList list = ReadDateList(ReadWholeFile(path), path);
  for (const DateListLocation& location : list.locations) {
    const std::string_view name = UnpaddedName(location.name);
    const std::string where = path + ", line " + std::to_string(location.header_line) + ": ";
    if (name.empty()) {
      WriteMessage(where + "the location's name is all blanks; it goes out as an empty name");
    } else if (!IsUtf8(name)) {
      WriteMessage(where + "the name of location \"" + std::string(name) +
                   "\" is not UTF-8 text; its bytes go out as they are");
    }
  }
  return list;
}

}  // namespace quill
