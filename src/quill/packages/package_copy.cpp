/*
 * Walks a package's folder depth first and copies what it finds to the same relative place in the
 * output, making each folder before what lies in it. The chain of folders being walked is carried
 * along to catch links that would make the walk endless.
 */
#include "quill/packages/package_copy.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/fatal_error.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// `above` holds the canonical paths of `from` and the folders the walk came through, and is left
// as it was found.
void CopyFolder(const fs::path& from, const fs::path& relative, std::vector<fs::path>& above,
                const std::set<fs::path>& written, OutputFolder& output) {
  std::error_code error;
  fs::directory_iterator entries(from, error);
  if (error) throw FatalError(Utf8FromPath(from) + " cannot be read: " + error.message());
  for (const fs::directory_entry& entry : entries) {
    const fs::path inside = relative / entry.path().filename();
    const fs::file_status status = entry.status(error);
    if (fs::is_directory(status)) {
      // A link may lead back to a folder above: the copy would never end.
      const fs::path canonical = fs::canonical(entry.path(), error);
      if (std::find(above.begin(), above.end(), canonical) != above.end()) {
        throw FatalError(Utf8FromPath(entry.path()) +
                         " leads back to a folder that holds it, and cannot be copied");
      }
      output.CreateFolder(inside);
      // Only for the time of the walk below it: two links side by side to one folder are both
      // copied.
      above.push_back(canonical);
      CopyFolder(entry.path(), inside, above, written, output);
      above.pop_back();
    } else if (fs::is_regular_file(status)) {
      // `written` holds normal forms, so the path must be brought to the same form to match.
      if (!written.contains(inside.lexically_normal())) output.CopyFile(entry.path(), inside);
    } else {
      WriteMessage(Utf8FromPath(entry.path()) +
                   " is neither a file nor a folder and is not copied");
    }
  }
}

}  // namespace

void CopyPackageFiles(const fs::path& folder, const std::set<fs::path>& written,
                      OutputFolder& output) {
  std::error_code error;
  std::vector<fs::path> above = {fs::canonical(folder, error)};
  CopyFolder(folder, {}, above, written, output);
}

}  // namespace quill
