#pragma once

#include "quill/commands/command.h"

namespace quill {

// quill thresholds [FOLDER]: how the periods change with the threshold, for
// every threshold from 2 to 30 days at once, as a CSV table.
Command AddThresholdsCommand(CLI::App& app);

}  // namespace quill
