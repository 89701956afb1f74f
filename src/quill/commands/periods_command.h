#pragma once

#include "quill/commands/command.h"

namespace quill {

// quill periods --days N [FOLDER...]: in each folder, the run that
// quillanderby makes when it is answered with N, without the dialogue.
Command AddPeriodsCommand(CLI::App& app);

}  // namespace quill
