#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quill/pictures/suggested_names.h"
#include "quill/system/output_file.h"

namespace quill {

// The names that --names gives locations in the catalogue, in place of
// names too long for its 25 columns: a CSV table with the header
// name,short_name, one location a row. --write-names and --shorten-names
// write the same table.
class ShortNames {
 public:
  ShortNames() = default;
  // The short names of `suggested`.
  static ShortNames Of(const std::vector<SuggestedName>& suggested);
  // Reads the table at `path`, whose fields are separated by `delimiter`
  // or by the ',', ';' or tab that its header shows. Throws FatalError,
  // naming the row, for a short name that cannot stand in the catalogue's
  // columns (empty, longer than 25 bytes, with a control character) and
  // for a name given twice.
  static ShortNames Read(const std::string& path, char delimiter);

  // The name written for the location called `name`: its short name, or
  // `name` itself.
  const std::string& For(const std::string& name) const;

  // Writes `suggested` as the table that Read reads, comma-separated, and
  // finishes `sink`.
  static void Write(const std::vector<SuggestedName>& suggested, ByteSink& sink);

 private:
  std::unordered_map<std::string, std::string> short_names_;
};

}  // namespace quill
