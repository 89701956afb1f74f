/*
 * Narrows a view of the exception's message past its tag, and in one variant past the place too,
 * and copies what is left into a string only at the end.
 */
#include "quill/tables/json_words.h"

#include <string_view>

namespace quill {
namespace {

std::string_view WithoutTag(std::string_view what) {
  const std::size_t tag_end = what.find("] ");
  if (tag_end != std::string_view::npos) what.remove_prefix(tag_end + 2);
  return what;
}

}  // namespace

std::string JsonErrorWords(const std::exception& error) {
  return std::string(WithoutTag(error.what()));
}

std::string JsonErrorWordsWithoutPlace(const std::exception& error) {
  std::string_view what = WithoutTag(error.what());
  constexpr std::string_view kPlace = "parse error at ";
  const std::size_t place_end = what.find(": ");
  // A ": " alone proves nothing, as other messages may hold one; without the prefix test they
  // would lose their beginning.
  if (what.substr(0, kPlace.size()) == kPlace && place_end != std::string_view::npos) {
    what.remove_prefix(place_end + 2);
  }
  return std::string(what);
}

}  // namespace quill
