#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The bytes of a table, read in blocks. The reader sees nothing else of the
// file, so that tests and fuzz targets drive it from memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes; 0 only at the end. A failure throws
  // FatalError naming the file.
  virtual std::size_t ReadSome(char* destination, std::size_t capacity) = 0;
};

// Reads a CSV table record by record (RFC 4180): fields separated by one
// delimiter byte, records ending in LF, CR LF or a lone CR; a field in
// double quotes may hold delimiters, line ends and doubled quotes, which
// stand for one. A byte-order mark before the first record is passed over.
// Lenient where spreadsheets are: a quote inside an unquoted field is taken
// as it is, and text after a closing quote belongs to the field.
//
// A record's fields are views into one block buffer that is reused for the
// whole table (only a field that held doubled quotes is put together in a
// second reused buffer), so nothing is allocated per record. The views stay
// valid until the next ReadRecord.
class CsvReader {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  // `name` names the table in messages.
  CsvReader(ByteSource& source, std::string name, char delimiter);

  // The next record, or false at the end of the table. A quoted field left
  // open at the end throws FatalError naming the row where it began.
  bool ReadRecord();

  std::size_t field_count() const { return fields_.size(); }
  // Field `index` of the record; empty when the record has fewer fields,
  // as a spreadsheet shows the cells after a short row's last one.
  std::string_view Field(std::size_t index) const {
    if (index >= fields_.size()) return {};
    const FieldSpan& span = fields_[index];
    const char* base = span.joined ? joined_.data() : buffer_.data();
    return {base + span.begin, span.size};
  }
  // Whether every field of the record is empty (a blank line, or a row of
  // delimiters as spreadsheets write for an empty row).
  bool IsBlank() const;
  // The row of the record as a spreadsheet shows it: the first record (the
  // header) is row 1, and a record with line breaks inside quotes is one
  // row.
  std::uint64_t row_number() const { return row_number_; }
  const std::string& name() const { return name_; }

 private:
  struct FieldSpan {
    std::size_t begin;
    std::size_t size;
    bool joined;  // in joined_, not in the block buffer
  };
  enum class Outcome { kRecord, kNeedMore, kEnd };

  // Reads the record that starts at begin_ out of the bytes in the buffer;
  // kNeedMore when they end before it does (and the table does not).
  Outcome ParseRecord();
  // Parses the field that starts at `at`; returns the place after it, or
  // nullptr when the buffer ends first.
  const char* ParseField(const char* at, const char* end);
  // Ends the record at the line end at `at`.
  Outcome EndRecord(const char* at, const char* end);
  // Parses the quoted field whose opening quote is at `at`; returns the
  // place after it, or nullptr when the buffer ends first.
  const char* ParseQuotedField(const char* at, const char* end);
  // Keeps the unread bytes, moves them to the front and reads more behind
  // them; false when the table has ended.
  bool ReadMore();
  [[noreturn]] void FailUnclosedQuote() const;

  ByteSource& source_;
  std::string name_;
  char delimiter_;
  std::array<std::uint8_t, 256> classes_{};
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first byte not yet taken
  std::size_t end_ = 0;    // one past the last byte read
  bool at_end_ = false;
  bool started_ = false;  // the byte-order mark has been looked for
  std::vector<FieldSpan> fields_;
  std::string joined_;
  std::uint64_t row_number_ = 0;
};

}  // namespace quill
