#pragma once

#include "quill/commands/command.h"

namespace quill {

// `quill chart [FOLDER] [-o FILE] [--force] [--no-pictures]`: the date list
// of FOLDER drawn as an SVG chart, by default FOLDER/DateList.svg.
Command AddChartCommand(CLI::App& app);

}  // namespace quill
