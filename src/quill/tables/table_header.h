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
  // The place of column `name` in a record. Throws FatalError when no
  // column or more than one is called so; the message lists the columns
  // that are there.
  std::size_t Find(std::string_view name) const;

 private:
  std::string table_;
  std::vector<std::string> names_;
};

}  // namespace quill
