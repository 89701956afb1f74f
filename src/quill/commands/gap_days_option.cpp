/*
 * Registers the required --days option on the caller's integer, which must outlive parsing; values
 * outside the shared threshold limits are refused there.
 */
#include "quill/commands/gap_days_option.h"

#include <CLI/CLI.hpp>

#include "dates/gap_threshold.h"

namespace quill {

void AddGapDaysOption(CLI::App& command, std::int32_t& days) {
  command
      .add_option("--days", days,
                  "The longest gap in days that still counts as one stretch of operation")
      ->type_name("N")
      ->required()
      ->check(CLI::Range(kFewestGapDays, kMostGapDays));
}

}  // namespace quill
