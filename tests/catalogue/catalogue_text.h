#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue_record.h"

namespace quill::test_support {

// A text field as the catalogue holds it: the text, blanks up to 25 columns.
inline std::string Field25(std::string_view text) {
  std::string field(text);
  field.resize(kNameWidth, ' ');
  return field;
}

inline LocationName Name(std::string_view text) {
  const std::string field = Field25(text);
  LocationName name;
  field.copy(name.bytes.data(), kNameWidth);
  return name;
}

inline std::string NameText(const LocationName& name) {
  return std::string(name.bytes.data(), kNameWidth);
}

// A catalogue line without its line end: the name, a blank, the picture
// field, a blank, then `from_column_53` (the date columns and whatever follows).
inline std::string CatalogueLine(std::string_view name, std::string_view from_column_53,
                                 std::string_view picture = "IMG_0001.JPG") {
  return Field25(name) + ' ' + Field25(picture) + ' ' + std::string(from_column_53);
}

}  // namespace quill::test_support
