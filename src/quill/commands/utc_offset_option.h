#pragma once

#include <optional>
#include <string>

namespace CLI {  // NOLINT(readability-identifier-naming): the library's own name
class App;
}  // namespace CLI

namespace quill {

// --utc-offset +hh:mm, for the commands that take the dates of times
// written with a zone.
void AddUtcOffsetOption(CLI::App& command, std::string& text);

// The offset that --utc-offset gives, in minutes east of UTC; nothing when
// the option was not given (its text is empty). Throws UsageError for a
// text that is no offset.
std::optional<int> UtcOffsetFromOption(const std::string& text);

}  // namespace quill
