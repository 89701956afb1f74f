#include "quill/photos/media_date_choice.h"

#include <algorithm>

namespace quill {
namespace {

// A camera whose clock was never set writes zeros, or blanks where the
// digits go.
bool IsUnsetClock(std::string_view value) {
  return std::all_of(value.begin(), value.end(),
                     [](char c) { return c == '0' || c == ':' || c == ' '; });
}

// The rank of a group in the choice among groups: lower is taken first.
int GroupRank(std::string_view group) {
  if (group == "EXIF") return 0;
  if (group == "XMP") return 1;
  return 2;
}

}  // namespace

bool IsPreferredGroup(std::string_view group, std::string_view taken) {
  return GroupRank(group) < GroupRank(taken);
}

ChosenDate ChooseMediaDate(const MediaDateValues& values) {
  ChosenDate unset;
  for (std::size_t tag = 0; tag < values.size(); ++tag) {
    const std::string& value = values[tag];
    if (value.empty()) continue;
    if (!IsUnsetClock(value)) return {value, kMediaDateTags[tag], tag};
    if (unset.date.empty()) unset = {value, kMediaDateTags[tag], tag};
  }
  return unset;
}

}  // namespace quill
