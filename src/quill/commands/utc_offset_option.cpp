/*
 * Registers --utc-offset as plain text and later turns that text into an offset. The parser
 * accepts any text; a malformed one is refused only when the command calls UtcOffsetFromOption.
 */
#include "quill/commands/utc_offset_option.h"

#include <CLI/CLI.hpp>

#include "quill/pictures/local_times.h"
#include "quill/system/usage_error.h"

namespace quill {

void AddUtcOffsetOption(CLI::App& command, std::string& text) {
  command
      .add_option("--utc-offset", text,
                  "The offset of the cameras' clocks from UTC, such as +02:00 or -05:00 (fixed: "
                  "no summer time): every time written with a zone (Z, +01:00) is converted to "
                  "it before its date is taken. Without it, a time with an offset keeps the "
                  "date written, and times in UTC (Z) are taken as written, with a warning")
      ->type_name("+hh:mm");
}

std::optional<int> UtcOffsetFromOption(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const std::optional<int> offset = ReadUtcOffset(text);
  // This tests whether an offset was read, not its value, so an offset of zero passes and stays
  // distinct from an option that was not given.
  if (!offset) {
    throw UsageError(
        "--utc-offset takes the offset of the cameras' clocks from UTC as +hh:mm "
        "or -hh:mm, from -12:00 to +14:00 (such as +02:00 or -05:00), not '" +
        text + "'");
  }
  return offset;
}

}  // namespace quill
