#include "quill/tables/csv_writer.h"

namespace quill {
namespace {

bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (text.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return blank(text.front()) || blank(text.back());
}

}  // namespace

void AppendCsvField(std::string_view text, std::string& row) {
  if (!NeedsQuotes(text)) {
    row += text;
    return;
  }
  row += '"';
  for (const char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void CsvWriter::Field(std::string_view text) {
  if (row_begun_) row_ += ',';
  row_begun_ = true;
  AppendCsvField(text, row_);
}

void CsvWriter::EndRow() {
  // A row of one empty field is written as "", not as an empty line, which
  // readers pass over.
  if (row_begun_ && row_.empty()) row_ = "\"\"";
  row_ += '\n';
  sink_.Write(row_);
  row_.clear();
  row_begun_ = false;
}

}  // namespace quill
