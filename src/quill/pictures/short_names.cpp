/*
 * Fills one map from a location's name to its short name, which For then looks up. Read and Of
 * both fill it, but only Read checks the entries; Of takes suggestions as they come and keeps the
 * first where a name repeats. A refused row throws, so a caller of Read never gets a partly filled
 * map. Write works straight from the suggestions and needs no map.
 */
#include "quill/pictures/short_names.h"

#include "base/fatal_error.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/pictures/source_place.h"
#include "quill/tables/csv_reader.h"
#include "quill/tables/csv_writer.h"
#include "quill/tables/table_file.h"
#include "quill/tables/table_header.h"

namespace quill {

namespace {

constexpr const char* kNameColumn = "name";
constexpr const char* kShortNameColumn = "short_name";

// Why `short_name` cannot stand in columns 1-25; empty when it can.
std::string ShortNameProblem(std::string_view short_name) {
  if (short_name.empty()) return "no short name";
  // The size counts bytes, not characters: 13 letters of two bytes each make 26 and are refused.
  if (short_name.size() > kNameWidth) return Quoted(short_name) + " is longer than 25 bytes";
  const std::size_t at = FindControlCharacter(short_name);
  return at == std::string_view::npos ? std::string() : DescribeControlCharacter(short_name, at);
}

[[noreturn]] void Refuse(const SourcePlace& place, std::string_view field,
                         const std::string& problem) {
  throw FatalError(DescribePlace(place, field) + ": " + problem);
}

}  // namespace

ShortNames ShortNames::Read(const std::string& path, char given_delimiter) {
  ShortNames names;
  const auto read_entries = [&names, &path](CsvReader& reader, const TableHeader& header) {
    const std::size_t name_column = header.Find(kNameColumn);
    const std::size_t short_column = header.Find(kShortNameColumn);
    while (reader.ReadRecord()) {
      if (reader.IsBlank()) continue;
      const SourcePlace place{path, reader.row_number()};
      const std::string_view short_name = reader.Field(short_column);
      const std::string problem = ShortNameProblem(short_name);
      if (!problem.empty()) Refuse(place, ColumnLabel(kShortNameColumn), problem);
      // emplace leaves an existing entry untouched and reports added as false, so a repeated name
      // is refused even when both rows give the same short name.
      const auto [entry, added] =
          names.short_names_.emplace(reader.Field(name_column), std::string(short_name));
      if (!added) {
        Refuse(place, ColumnLabel(kNameColumn),
               Quoted(entry->first) + " is given a short name twice");
      }
    }
  };
  // The header is always name,short_name, so a header of one column that
  // holds another delimiter (';' from a spreadsheet, say) shows the one the
  // table is written with, whatever the delimiter of the source: then the
  // table is read again with that one.
  char seeming = 0;
  {
    TableFile file(path);
    CsvReader reader(file, path, given_delimiter);
    const TableHeader header(reader);
    seeming = header.SeemingDelimiter();
    // With ',' given, the header name;short_name is one column: Has fails, seeming is ';', and
    // control falls through to the second reading. The block ends the first file and reader before
    // the path is opened again.
    if (header.Has(kNameColumn) || seeming == 0) {
      read_entries(reader, header);
      return names;
    }
  }
  TableFile file(path);
  CsvReader reader(file, path, seeming);
  read_entries(reader, TableHeader(reader));
  return names;
}

ShortNames ShortNames::Of(const std::vector<SuggestedName>& suggested) {
  ShortNames names;
  for (const SuggestedName& entry : suggested) {
    names.short_names_.emplace(entry.name, entry.short_name);
  }
  return names;
}

void ShortNames::Write(const std::vector<SuggestedName>& suggested, ByteSink& sink) {
  CsvWriter csv(sink);
  csv.Field(kNameColumn);
  csv.Field(kShortNameColumn);
  csv.EndRow();
  for (const SuggestedName& entry : suggested) {
    csv.Field(entry.name);
    csv.Field(entry.short_name);
    csv.EndRow();
  }
  sink.Finish();
}

const std::string& ShortNames::For(const std::string& name) const {
  const auto found = short_names_.find(name);
  // The result refers to the map's entry or to the argument itself, so it must not outlive a
  // temporary passed as name.
  return found == short_names_.end() ? name : found->second;
}

}  // namespace quill
