// Any bytes as a CSV table, read by quill's CsvReader record by record
// against a plain reading of the same bytes, one byte at a time, written
// from the rules: the first byte of the input chooses the delimiter and
// whether blocks are parsed ahead (for one input in eight); the rest is the
// table, handed out in reads of varying size (and, for one input in 32,
// with a stretch of bytes that makes a record longer than the reader's
// block). Every record's
// fields, its row and whether it is blank must be the plain reading's; a
// quoted field left open must end the reading with FatalError naming its
// row, and only after every record before it; nothing else may be thrown.
// For one input in two the reader keeps the table's bytes: the records'
// bytes, one after another, must then be the table's (but for a
// byte-order mark with nothing after it), and the fields' bytes, joined by
// the delimiter, each record's but for its line end.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "fuzz_check.h"
#include "quill/tables/csv_reader.h"

namespace quill::fuzz {
namespace {

// Longer than the reader's block, so that a record can outgrow it.
constexpr std::size_t kStretch = CsvReader::kBlockSize + 4099;
constexpr char kDelimiters[] = {',', ';', '\t', '|'};

// The plain reading: the records, and whether a quoted field is left open
// at the end (after the records before it).
struct PlainTable {
  std::vector<std::vector<std::string>> records;
  bool open_quote = false;
};

PlainTable ReadPlainly(std::string_view bytes, char delimiter) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };
  PlainTable table;
  std::vector<std::string> record;
  std::string field;
  State state = State::kFieldStart;
  const auto end_field = [&] {
    record.push_back(field);
    field.clear();
    state = State::kFieldStart;
  };
  const auto end_record = [&] {
    end_field();
    table.records.push_back(record);
    record.clear();
  };
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    const bool line_end = c == '\n' || c == '\r';
    if (state == State::kQuoted) {
      if (c == '"') {
        state = State::kQuoteInQuoted;
      } else {
        field += c;
      }
      continue;
    }
    if (state == State::kQuoteInQuoted && c == '"') {
      field += '"';  // a doubled quote
      state = State::kQuoted;
      continue;
    }
    if (state == State::kFieldStart && c == '"') {
      state = State::kQuoted;
      continue;
    }
    if (c == delimiter) {
      end_field();
    } else if (line_end) {
      end_record();
      if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    } else {
      field += c;  // text, or text after a closing quote
      state = State::kUnquoted;
    }
  }
  if (state == State::kQuoted) {
    table.open_quote = true;
  } else if (state != State::kFieldStart || !record.empty()) {
    end_record();  // the last record, without a line end
  }
  return table;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes the reader keeps of the record it holds, against the table
// from `offset` on; moves `offset` past the record.
void CheckRecordBytes(const CsvReader& reader, std::string_view table, char delimiter,
                      std::size_t& offset) {
  const std::string_view record = reader.RecordBytes();
  FUZZ_CHECK(table.substr(offset, record.size()) == record);
  offset += record.size();
  std::string_view line = record;
  if (reader.row_number() == 1 && line.starts_with(kByteOrderMark)) {
    line.remove_prefix(kByteOrderMark.size());
  }
  std::string fields;
  for (std::size_t i = 0; i < reader.field_count(); ++i) {
    if (i > 0) fields += delimiter;
    fields += reader.FieldBytes(i);
  }
  FUZZ_CHECK(line.starts_with(fields));
  const std::string_view line_end = line.substr(fields.size());
  FUZZ_CHECK(line_end.empty() || line_end == "\n" || line_end == "\r" || line_end == "\r\n");
}

void CheckTable(const std::string& table, char delimiter, CsvReader::Parsing parsing,
                CsvReader::TableBytes table_bytes, std::uint64_t seed) {
  const PlainTable expected = ReadPlainly(table, delimiter);
  ChunkedSource bytes(table, seed);
  CsvReader reader(bytes, "t.csv", delimiter, parsing, table_bytes);
  const bool kept = table_bytes == CsvReader::TableBytes::kKept;
  std::size_t offset = 0;  // of the kept bytes, in the table
  std::size_t taken = 0;
  for (;;) {
    bool got = false;
    try {
      got = reader.ReadRecord();
    } catch (const FatalError& failure) {
      FUZZ_CHECK(expected.open_quote);
      FUZZ_CHECK(taken == expected.records.size());
      const std::string message = failure.what();
      FUZZ_CHECK(message == "t.csv, row " + std::to_string(taken + 1) +
                                ": a quoted field is not closed before the end of the file");
      return;
    }
    if (!got) {
      FUZZ_CHECK(!expected.open_quote);
      FUZZ_CHECK(taken == expected.records.size());
      FUZZ_CHECK(!kept || offset == table.size() || (taken == 0 && table == kByteOrderMark));
      FUZZ_CHECK(!reader.ReadRecord());  // the end stays the end
      return;
    }
    FUZZ_CHECK(taken < expected.records.size());
    const std::vector<std::string>& fields = expected.records[taken];
    FUZZ_CHECK(reader.field_count() == fields.size());
    bool blank = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      FUZZ_CHECK(reader.Field(i) == fields[i]);
      blank = blank && fields[i].empty();
    }
    FUZZ_CHECK(reader.Field(fields.size()).empty());
    FUZZ_CHECK(reader.IsBlank() == blank);
    if (kept) CheckRecordBytes(reader, table, delimiter, offset);
    ++taken;
    FUZZ_CHECK(reader.row_number() == taken);
  }
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill::fuzz;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const char delimiter = kDelimiters[choice % std::size(kDelimiters)];
  // Parsing ahead starts a thread for each input: one input in eight.
  const auto parsing = (choice & 0x1CU) == 0 ? quill::CsvReader::Parsing::kAhead
                                             : quill::CsvReader::Parsing::kInline;
  const auto table_bytes = (choice & 0x20U) == 0 ? quill::CsvReader::TableBytes::kKept
                                                 : quill::CsvReader::TableBytes::kNotKept;
  std::string table(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::uint64_t seed = HashBytes(table);
  if (seed % 32 == 0) table.insert((seed >> 8) % (table.size() + 1), kStretch, 'x');
  try {
    CheckTable(table, delimiter, parsing, table_bytes, seed);
  } catch (const std::exception& escaped) {
    std::fprintf(stderr, "an exception other than FatalError escaped: %s\n", escaped.what());
    std::abort();
  }
  return 0;
}
