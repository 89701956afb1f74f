#pragma once

#include <string>
#include <string_view>

#include "quill/system/output_file.h"

namespace quill {

// Writes a CSV table to a sink: RFC 4180 with LF line ends, the bytes of
// every field unchanged (UTF-8 text stays UTF-8). A field is put in double
// quotes, its quotes doubled, when it holds a comma, a quote, CR or LF, and
// also when it begins or ends with a blank or a tab: readers that trim
// unquoted fields (readr, data.table) keep such a field's blanks then. Rows
// are composed in one reused buffer and handed to the sink a row at a time.
// Appends `text` to `row` as one field of a CSV table, in double quotes
// where CsvWriter puts it in them.
void AppendCsvField(std::string_view text, std::string& row);

class CsvWriter {
 public:
  explicit CsvWriter(ByteSink& sink) : sink_(sink) {}

  void Field(std::string_view text);
  // Ends the row: its LF, and its bytes go to the sink.
  void EndRow();

 private:
  ByteSink& sink_;
  std::string row_;
  bool row_begun_ = false;
};

}  // namespace quill
