#pragma once

#include "quill/commands/command.h"

namespace quill {

// quill split-deployments PACKAGE --days N -o DIR: a Camtrap DP package
// whose deployments stop where the camera stopped.
Command AddSplitDeploymentsCommand(CLI::App& app);

}  // namespace quill
