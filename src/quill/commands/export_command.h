#pragma once

#include "quill/commands/command.h"

namespace quill {

// `quill export FORMAT [FOLDER] [-o FILE] [--force]`: the date list of
// FOLDER as a CSV table, to FILE or to standard output.
Command AddExportCommand(CLI::App& app);

}  // namespace quill
