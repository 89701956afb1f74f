/*
 * Copies the fields of a table's first record and finds columns by scanning those names in order.
 * A repeated name is as unusable as a missing one: Has gives false and Find throws. The guess at
 * another delimiter is made only once Find has failed, to extend its message.
 */
#include "quill/tables/table_header.h"

#include <algorithm>

#include "base/fatal_error.h"

namespace quill {

TableHeader::TableHeader(CsvReader& reader)
    : table_(reader.name()), delimiter_(reader.delimiter()) {
  if (!reader.ReadRecord())
    throw FatalError(table_ + " is empty: a table begins with a header row");
  names_.reserve(reader.field_count());
  for (std::size_t i = 0; i < reader.field_count(); ++i) names_.emplace_back(reader.Field(i));
}

bool TableHeader::Has(std::string_view name) const {
  return std::count(names_.begin(), names_.end(), name) == 1;
}

char TableHeader::SeemingDelimiter() const {
  if (names_.size() != 1) return 0;
  char seeming = 0;
  std::ptrdiff_t most = 0;
  for (const char candidate : {',', ';', '\t'}) {
    const std::ptrdiff_t count = std::count(names_[0].begin(), names_[0].end(), candidate);
    // The strict comparison leaves out candidates that do not occur and gives a tie to the earlier
    // one: with a comma reader, "a;b\tc" holds one of each and yields ';'.
    if (candidate != delimiter_ && count > most) {
      seeming = candidate;
      most = count;
    }
  }
  return seeming;
}

std::size_t TableHeader::Find(std::string_view name) const {
  const auto found = std::find(names_.begin(), names_.end(), name);
  // The second search starts just past the first match, so anything it finds is a duplicate; the
  // end test must come first, as found + 1 is invalid there.
  if (found != names_.end() && std::find(found + 1, names_.end(), name) == names_.end()) {
    return static_cast<std::size_t>(found - names_.begin());
  }
  std::string message = table_ + ": ";
  message += found == names_.end() ? "no column is called '" : "more than one column is called '";
  message += name;
  message += "'; the columns are";
  for (std::size_t i = 0; i < names_.size(); ++i) {
    message += i == 0 ? " '" : ", '";
    message += names_[i];
    message += "'";
  }
  if (const char seeming = SeemingDelimiter(); seeming != 0) {
    const bool tab = seeming == '\t';
    std::string quoted(3, '\'');
    // The middle of three quotes is replaced, so a semicolon shows as ';' in its quotes.
    quoted[1] = seeming;
    const std::string_view shown = tab ? std::string_view("tabs") : std::string_view(quoted);
    message += "; the header is one column that holds ";
    message += shown;
    message += ": a table whose fields are separated by ";
    message += shown;
    message += " needs --delimiter ";
    message += tab ? std::string_view("tab") : std::string_view(quoted);
  }
  throw FatalError(message);
}

}  // namespace quill
