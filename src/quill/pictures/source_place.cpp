/*
 * Joins a place's parts with commas for messages, leaving out a zero row or an empty field; only
 * the source is masked, field goes in unchanged.
 */
#include "quill/pictures/source_place.h"

#include "quill/pictures/catalogue_names.h"

namespace quill {

std::string DescribePlace(const SourcePlace& place, std::string_view field) {
  std::string text = MaskControlCharacters(place.source);
  if (place.row != 0) text += ", row " + std::to_string(place.row);
  if (!field.empty()) {
    text += ", ";
    text += field;
  }
  return text;
}

std::string ColumnLabel(std::string_view name) { return "column " + std::string(name); }

}  // namespace quill
