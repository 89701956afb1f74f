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

void CheckTable(const std::string& table, char delimiter, CsvReader::Parsing parsing,
                std::uint64_t seed) {
  const PlainTable expected = ReadPlainly(table, delimiter);
  ChunkedSource bytes(table, seed);
  CsvReader reader(bytes, "t.csv", delimiter, parsing);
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
  std::string table(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::uint64_t seed = HashBytes(table);
  if (seed % 32 == 0) table.insert((seed >> 8) % (table.size() + 1), kStretch, 'x');
  try {
    CheckTable(table, delimiter, parsing, seed);
  } catch (const std::exception& escaped) {
    std::fprintf(stderr, "an exception other than FatalError escaped: %s\n", escaped.what());
    std::abort();
  }
  return 0;
}
