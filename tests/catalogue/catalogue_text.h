#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue_record.h"
#include "support/program_text.h"

namespace quill::test_support {

// The location name of a text field (see Field25).
inline NameField Name(std::string_view text) {
  const std::string field = Field25(text);
  NameField name;
  field.copy(name.bytes.data(), kNameWidth);
  return name;
}

inline std::string NameText(const NameField& name) {
  return std::string(name.bytes.data(), kNameWidth);
}

}  // namespace quill::test_support
