#pragma once

#include <string>
#include <string_view>

namespace quill {

// Lines of a date list as the writer writes them, for tests: a location's
// header for `name` (padded to 25 bytes) and its CR LF.
inline std::string DateListHeader(std::string_view name) {
  std::string line(name);
  line.resize(25, ' ');
  return line + " 000000 0000000 0000\r\n";
}

// A line of AllPictures.txt: the location in columns 1-25, the picture in
// 27-51, the date (yyyy-mm-dd) from column 53.
inline std::string CatalogueLine(std::string_view location, std::string_view picture,
                                 std::string_view date) {
  std::string line(location);
  line.resize(26, ' ');
  line += picture;
  line.resize(52, ' ');
  return line + std::string(date) + " 12:00:00\n";
}

}  // namespace quill
