#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

// Where a value came from, for messages: a table's row, or a media file.
struct SourcePlace {
  std::string_view source;  // the table ("media.csv"), or the file's relative path
  std::uint64_t row = 0;    // the table's row; 0 for a media file
};

// "media.csv, row 12, column timestamp", or "Station A/IMG_0001.JPG"
// where `field` is empty and there is no row. Control characters in the
// source's name are shown as '?'.
std::string DescribePlace(const SourcePlace& place, std::string_view field);

// "column Station": how messages name a table's column.
std::string ColumnLabel(std::string_view name);

}  // namespace quill
