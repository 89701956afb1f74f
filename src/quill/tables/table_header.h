#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quill/tables/csv_reader.h"

namespace quill {

// The header row of a table: its column names, and where each one stands.
class TableHeader {
 public:
  // Takes the first record of `reader` as the header; a table without one
  // throws FatalError.
  explicit TableHeader(CsvReader& reader);

  // Whether exactly one column is called `name`.
  bool Has(std::string_view name) const;
  // The delimiter that a header of one column seems to be separated by:
  // the most frequent of ',', ';' and tab in it, none of them the reader's
  // own. 0 for any other header.
  char SeemingDelimiter() const;
  // The place of column `name` in a record. Throws FatalError when no
  // column or more than one is called so; the message lists the columns
  // that are there, and for a header that seems separated by another
  // delimiter, the --delimiter that reads it.
  std::size_t Find(std::string_view name) const;

 private:
  std::string table_;
  char delimiter_;
  std::vector<std::string> names_;
};

}  // namespace quill
