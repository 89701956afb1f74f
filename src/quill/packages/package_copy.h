#pragma once

#include <filesystem>
#include <set>

#include "quill/system/output_folder.h"

namespace quill {

// Copies every file below the package's `folder` into `output`, byte for
// byte at the same place, but for the files at the paths of `written`
// (relative to the folder, in lexically normal form), which the output has
// of its own. Links are followed, as the package's owner made them; a link
// that leads back to a folder above it is refused (FatalError), and what is
// neither a file nor a folder is passed over with a warning.
void CopyPackageFiles(const std::filesystem::path& folder,
                      const std::set<std::filesystem::path>& written, OutputFolder& output);

}  // namespace quill
