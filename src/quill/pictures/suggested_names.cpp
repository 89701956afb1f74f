#include "quill/pictures/suggested_names.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string_view>

#include "quill/pictures/catalogue_names.h"

namespace quill {
namespace {

// How a name stands in columns 1-25, but for the blanks that fill them:
// cut to 25 bytes, without blanks at its end. Two names with the same
// written form would merge in the catalogue.
std::string WrittenForm(std::string_view name, std::size_t width = kNameWidth) {
  std::string_view written = CutName(name, width);
  while (!written.empty() && written.back() == ' ') written.remove_suffix(1);
  return std::string(written);
}

}  // namespace

std::vector<SuggestedName> SuggestShortNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<SuggestedName> suggested(names.size());
  // The names of each written form, in ascending order.
  std::map<std::string, std::vector<std::size_t>> by_form;
  for (std::size_t i = 0; i < names.size(); ++i) {
    suggested[i].name = names[i];
    by_form[WrittenForm(names[i])].push_back(i);
  }
  // First the names that keep their form: all the written forms taken.
  std::set<std::string> taken;
  std::vector<std::size_t> to_tell_apart;
  for (const auto& [form, members] : by_form) {
    if (members.size() == 1) {
      const std::string& name = names[members.front()];
      suggested[members.front()].short_name = name.size() <= kNameWidth ? name : form;
      taken.insert(form);
      continue;
    }
    for (const std::size_t i : members) {
      if (names[i] == form && !taken.contains(form)) {
        suggested[i].short_name = form;
        taken.insert(form);
      } else {
        to_tell_apart.push_back(i);
      }
    }
  }
  // Then the others, each with the first suffix that no other name has.
  std::sort(to_tell_apart.begin(), to_tell_apart.end());
  for (const std::size_t i : to_tell_apart) {
    const std::string form = WrittenForm(names[i]);
    for (std::size_t number = 1;; ++number) {
      const std::string suffix = kSuggestionSuffixMark + std::to_string(number);
      std::string candidate = WrittenForm(form, kNameWidth - suffix.size()) + suffix;
      if (taken.insert(candidate).second) {
        suggested[i].short_name = std::move(candidate);
        break;
      }
    }
  }
  return suggested;
}

}  // namespace quill
