#pragma once

#include <string>
#include <vector>

namespace quill {

// A location's name as its source gives it, and the name suggested for it
// in the catalogue's columns 1-25.
struct SuggestedName {
  std::string name;
  std::string short_name;
};

// The suffix that tells apart suggestions that would be written alike:
// "~1", "~2", ...
inline constexpr char kSuggestionSuffixMark = '~';

// Suggests a name for each of `names` (the distinct names of a source's
// locations, none of them empty or with a control character) that stands
// in columns 1-25 and is written like no other suggestion there, blanks
// that fill the columns aside:
//  - a name that fits and is written like no other keeps itself;
//  - a name longer than 25 bytes is cut to them, never inside a UTF-8
//    character, and without the blanks the cut leaves at its end;
//  - where names would be written alike, the one that is written as it is
//    (no blank at its end, no cut) keeps itself, and the others, in
//    ascending byte order, get the first suffix ~1, ~2, ... that makes
//    them unique, cut to leave it room.
// In ascending byte order of the names.
std::vector<SuggestedName> SuggestShortNames(std::vector<std::string> names);

}  // namespace quill
