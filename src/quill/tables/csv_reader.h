#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_source.h"

namespace quill {

// Reads a CSV table record by record (RFC 4180): fields separated by one
// delimiter byte, records ending in LF, CR LF or a lone CR; a field in
// double quotes may hold delimiters, line ends and doubled quotes, which
// stand for one. A byte-order mark before the first record is passed over.
// Lenient where spreadsheets are: a quote inside an unquoted field is taken
// as it is, and text after a closing quote belongs to the field.
//
// The table is parsed a block of whole records at a time, and the fields
// are views into the block (only a field that held doubled quotes is put
// together beside it), so nothing is allocated per record. Where the
// system has threads, the next blocks are read and parsed on a thread of
// their own while the records of one block are taken; every record, and
// every failure, still comes in the table's order. The views stay valid
// until the next ReadRecord.
class CsvReader {
 public:
  // Bytes read at a time; a record longer than this makes a block grow
  // (to at most kLongestRecord).
  static constexpr std::size_t kBlockSize = std::size_t{1} << 18;
  static constexpr std::size_t kLongestRecord = std::size_t{1} << 30;
  enum class Parsing : std::uint8_t {
    kAhead,   // on a thread of its own, where the system has threads
    kInline,  // as the records are taken
  };
  // Whether the bytes of each record and field are kept as the table holds
  // them, for a reader that writes the table back with some fields
  // changed and every other byte as it was (RecordBytes, FieldBytes).
  enum class TableBytes : std::uint8_t {
    kNotKept,
    kKept,
  };

  // `name` names the table in messages.
  CsvReader(ByteSource& source, std::string name, char delimiter, Parsing parsing = Parsing::kAhead,
            TableBytes table_bytes = TableBytes::kNotKept);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next record, or false at the end of the table. A quoted field left
  // open at the end throws FatalError naming the row where it began, once
  // the records before it are taken.
  bool ReadRecord();

  std::size_t field_count() const { return field_count_; }
  // Field `index` of the record; empty when the record has fewer fields,
  // as a spreadsheet shows the cells after a short row's last one.
  std::string_view Field(std::size_t index) const {
    if (index >= field_count_) return {};
    return FieldText(fields_[index], bytes_, joined_);
  }
  // With TableBytes::kKept: the bytes of the record as the table holds
  // them, from the end of the record before (for the first record, from
  // the table's first byte, a byte-order mark with it) to the end of its
  // line end, so that the records' bytes one after another are the
  // table's bytes.
  std::string_view RecordBytes() const {
    return {bytes_ + record_bytes_begin_, record_bytes_end_ - record_bytes_begin_};
  }
  // With TableBytes::kKept: the bytes of field `index` as the table holds
  // them, its quotes with it where it has them; empty past the record's
  // last field. They lie inside RecordBytes().
  std::string_view FieldBytes(std::size_t index) const {
    if (index >= field_count_) return {};
    const std::uint32_t begin = index == 0 ? first_field_begin_ : field_ends_[index - 1] + 1;
    return {bytes_ + begin, field_ends_[index] - begin};
  }
  // Field `index` of the record `ahead` records after this one, where the
  // block at hand holds that record; empty otherwise. For a reader that
  // looks something up for each record, to ask for it a few records early.
  std::string_view FieldAhead(std::size_t ahead, std::size_t index) const;
  // Whether every field of the record is empty (a blank line, or a row of
  // delimiters as spreadsheets write for an empty row).
  bool IsBlank() const;
  // The row of the record as a spreadsheet shows it: the first record (the
  // header) is row 1, and a record with line breaks inside quotes is one
  // row.
  std::uint64_t row_number() const { return row_number_; }
  const std::string& name() const { return name_; }
  char delimiter() const { return delimiter_; }

  // Where a field lies: in its block's bytes, or, with kJoined in `size`,
  // among the joined fields.
  struct FieldSpan {
    static constexpr std::uint32_t kJoined = std::uint32_t{1} << 31;
    std::uint32_t begin;
    std::uint32_t size;
  };
  // Parsed records: where their fields are. Handed from the parsing to
  // the reading.
  struct Block;
  class Parser;
  class Feed;

 private:
  // The field at `span`: among a block's `bytes`, or its `joined` fields.
  static std::string_view FieldText(const FieldSpan& span, const char* bytes, const char* joined) {
    const bool is_joined = (span.size & FieldSpan::kJoined) != 0;
    return {(is_joined ? joined : bytes) + span.begin, span.size & ~FieldSpan::kJoined};
  }

  std::string name_;
  char delimiter_;
  std::unique_ptr<Feed> feed_;
  const Block* block_ = nullptr;
  std::size_t record_ = 0;  // of the record taken, in block_
  const FieldSpan* fields_ = nullptr;
  std::size_t field_count_ = 0;
  const char* bytes_ = nullptr;
  const char* joined_ = nullptr;
  const std::uint32_t* field_ends_ = nullptr;  // with TableBytes::kKept
  std::uint32_t first_field_begin_ = 0;
  std::uint32_t record_bytes_begin_ = 0;
  std::uint32_t record_bytes_end_ = 0;
  std::uint64_t row_number_ = 0;
};

}  // namespace quill
