#pragma once

#include "quill/commands/command.h"

namespace quill {

// `quill catalogue KIND SOURCE [options]`: writes "AllPictures.txt" from a
// folder tree of images and videos or from the tables that camera-trap
// tools export. Adds the subcommand and its options to `app`.
Command AddCatalogueCommand(CLI::App& app);

}  // namespace quill
