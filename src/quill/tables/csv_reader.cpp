#include "quill/tables/csv_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <utility>

#include "base/fatal_error.h"
#include "base/prefetch.h"
#include "quill/system/block_ring.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifndef QUILL_WITHOUT_THREADS
#include <system_error>
#endif

namespace quill {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A place in a block, or a field's size: within kLongestRecord.
std::uint32_t Offset(const char* from, const char* to) {
  return static_cast<std::uint32_t>(to - from);
}

// Eight bytes at a time: the bytes of a word that equal a byte, found with
// the carries of one subtraction. Of the bits set, the lowest marks the
// first such byte exactly (bits above it may be set by a borrow).
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t Spread(char byte) { return kOnes * static_cast<unsigned char>(byte); }

std::uint64_t BytesEqual(std::uint64_t word, std::uint64_t spread) {
  const std::uint64_t zeroes = word ^ spread;
  return (zeroes - kOnes) & ~zeroes & kHighBits;
}

std::uint64_t LoadWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

const char* FirstMarked(const char* at, std::uint64_t marks) {
  return at + std::countr_zero(marks) / 8;
}

// Records ahead whose bytes are asked for early, and how many of them.
constexpr std::size_t kPrefetchAhead = 4;
constexpr std::size_t kPrefetchBytes = 256;

// Where a run of 16 bytes holds the delimiter, and where it holds a byte
// that ends or quotes a record (LF, CR, a quote): bit i for byte i.
struct ByteMarks {
  std::uint32_t delimiters;
  std::uint32_t stops;
};
constexpr std::ptrdiff_t kMarkedRun = 16;

#if defined(__SSE2__)
ByteMarks MarkBytes(const char* at, char delimiter) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')));
  return {static_cast<std::uint32_t>(
              _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(delimiter)))),
          static_cast<std::uint32_t>(_mm_movemask_epi8(stops))};
}
#else
// The high bit of each byte of `word` that equals the byte of `spread`,
// exactly (no borrow reaches the bytes above).
std::uint64_t BytesEqualExactly(std::uint64_t word, std::uint64_t spread) {
  constexpr std::uint64_t kLowBits = ~kHighBits;
  const std::uint64_t zeroes = word ^ spread;
  return ~(((zeroes & kLowBits) + kLowBits) | zeroes | kLowBits);
}

// The high bits of a word's bytes gathered into its low byte, bit i for
// byte i (of a word loaded on a little-endian system).
std::uint32_t GatherHighBits(std::uint64_t marks) {
  return static_cast<std::uint32_t>(((marks >> 7) * 0x0102040810204080ULL) >> 56);
}

ByteMarks MarkBytes(const char* at, char delimiter) {
  ByteMarks marks{0, 0};
  if constexpr (!kLittleEndian) {
    for (int i = 0; i < kMarkedRun; ++i) {
      const char c = at[i];
      if (c == delimiter) marks.delimiters |= std::uint32_t{1} << i;
      if (c == '\n' || c == '\r' || c == '"') marks.stops |= std::uint32_t{1} << i;
    }
    return marks;
  }
  for (int half = 0; half < 2; ++half) {
    const std::uint64_t word = LoadWord(at + 8 * half);
    const std::uint64_t stops = BytesEqualExactly(word, Spread('\n')) |
                                BytesEqualExactly(word, Spread('\r')) |
                                BytesEqualExactly(word, Spread('"'));
    marks.delimiters |= GatherHighBits(BytesEqualExactly(word, Spread(delimiter))) << (8 * half);
    marks.stops |= GatherHighBits(stops) << (8 * half);
  }
  return marks;
}
#endif

// The first quote from `at` on, or `end`.
const char* FindQuote(const char* at, const char* end) {
  if constexpr (kLittleEndian) {
    const std::uint64_t quotes = Spread('"');
    for (; end - at >= 8; at += 8) {
      const std::uint64_t marks = BytesEqual(LoadWord(at), quotes);
      if (marks != 0) return FirstMarked(at, marks);
    }
  }
  while (at < end && *at != '"') ++at;
  return at;
}

}  // namespace

struct CsvReader::Block {
  std::vector<char> bytes;
  std::vector<FieldSpan> fields;
  // The first field of each record, and one past the last record's fields.
  std::vector<std::size_t> records;
  std::string joined;
  // With TableBytes::kKept: where each field ends (its delimiter or line
  // end) and where each record's first field begins, with one more for
  // where the last record ends; and the bytes before the first record's
  // first field that belong to it (a byte-order mark).
  std::vector<std::uint32_t> field_ends;
  std::vector<std::uint32_t> record_begins;
  std::uint32_t leading = 0;
  bool last = false;           // the table ends with this block
  std::exception_ptr failure;  // why the table could not be read beyond it

  std::size_t record_count() const { return records.empty() ? 0 : records.size() - 1; }
};

// Parses a table into blocks of whole records, in order; a record that the
// bytes of one block end inside of begins the next one.
class CsvReader::Parser {
 public:
  Parser(ByteSource& source, std::string name, char delimiter, TableBytes table_bytes)
      : source_(source),
        name_(std::move(name)),
        delimiter_(delimiter),
        keep_bytes_(table_bytes == TableBytes::kKept),
        plain_records_(delimiter != '\n' && delimiter != '\r' && delimiter != '"') {}

  // Fills `block` with the next records. A failure ends the table there,
  // in block.failure, after the records before it.
  void Fill(Block& block);

 private:
  enum class Outcome { kRecord, kNeedMore, kEnd };

  // Reads bytes behind end_ until the block is full or the table ends.
  void ReadBytes();
  // Passes over a byte-order mark at the start of the table.
  void PassByteOrderMark();
  // Parses whole records from begin_ on until the bytes end inside one
  // (kNeedMore) or the table ends; `whole` and `whole_bytes` follow the
  // fields and the bytes of the whole records.
  Outcome ParseRecords(std::size_t& whole, std::size_t& whole_bytes);
  // Parses the record at begin_; kNeedMore when the bytes end before it
  // does (and the table does not).
  Outcome ParseRecord();
  // The record at `at` when it holds no quote and no CR but the one of a
  // CR LF that ends it, and its line end lies inside the bytes read: the
  // common record, split at its delimiters 16 bytes at a time. False, with
  // nothing kept, for any other record, which ParseRecord parses byte by
  // byte.
  bool ParsePlainRecord(const char* at, const char* end);
  void AddField(const char* begin, const char* end) {
    const char* const base = block_->bytes.data();
    block_->fields.push_back({Offset(base, begin), Offset(begin, end)});
    if (keep_bytes_) block_->field_ends.push_back(Offset(base, end));
  }
  const char* ParseField(const char* at, const char* end);
  Outcome EndRecord(const char* at, const char* end);
  // The quoted field whose opening quote is at `at`; returns the place
  // after it, or nullptr when the bytes end first.
  const char* ParseQuotedField(const char* at, const char* end);
  [[noreturn]] void FailUnclosedQuote() const;

  bool IsFieldEnd(char c) const { return c == delimiter_ || c == '\n' || c == '\r'; }
  // The first delimiter, CR or LF from `at` on, or `end`.
  const char* FindFieldEnd(const char* at, const char* end) const {
    if constexpr (kLittleEndian) {
      const std::uint64_t delimiters = Spread(delimiter_);
      const std::uint64_t feeds = Spread('\n');
      const std::uint64_t returns = Spread('\r');
      for (; end - at >= 8; at += 8) {
        const std::uint64_t word = LoadWord(at);
        const std::uint64_t marks =
            BytesEqual(word, delimiters) | BytesEqual(word, feeds) | BytesEqual(word, returns);
        if (marks != 0) return FirstMarked(at, marks);
      }
    }
    while (at < end && !IsFieldEnd(*at)) ++at;
    return at;
  }

  ByteSource& source_;
  std::string name_;
  char delimiter_;
  bool keep_bytes_;
  bool plain_records_;         // the delimiter is none of the bytes that end a plain record
  std::vector<char> carried_;  // the bytes of a record the last block ended inside of
  bool at_end_ = false;
  bool started_ = false;  // the byte-order mark has been looked for
  std::uint64_t records_ = 0;
  Block* block_ = nullptr;
  std::size_t begin_ = 0;  // first byte of block_ not yet parsed
  std::size_t end_ = 0;    // one past the last byte read into block_
};

void CsvReader::Parser::Fill(Block& block) {
  block_ = &block;
  block.fields.clear();
  block.records.clear();
  block.joined.clear();
  block.field_ends.clear();
  block.record_begins.clear();
  block.leading = 0;
  block.last = false;
  block.failure = nullptr;
  std::size_t whole = 0;        // fields of whole records
  std::size_t whole_bytes = 0;  // where the last whole record ends
  try {
    if (block.bytes.size() < std::max(kBlockSize, 2 * carried_.size())) {
      block.bytes.resize(std::max(kBlockSize, 2 * carried_.size()));
    }
    std::copy(carried_.begin(), carried_.end(), block.bytes.begin());
    begin_ = 0;
    end_ = carried_.size();
    carried_.clear();
    for (;;) {
      ReadBytes();
      if (!started_) PassByteOrderMark();
      const Outcome outcome = ParseRecords(whole, whole_bytes);
      if (outcome == Outcome::kEnd) {
        block.last = true;
        break;
      }
      // The bytes end inside a record: it begins the next block, or, when
      // it is the block's first, makes this one grow.
      const auto rest = block.bytes.begin() + static_cast<std::ptrdiff_t>(begin_);
      const auto read = block.bytes.begin() + static_cast<std::ptrdiff_t>(end_);
      if (!block.records.empty()) {
        carried_.assign(rest, read);
        break;
      }
      block.fields.clear();
      block.joined.clear();
      block.field_ends.clear();
      // A byte-order mark stays before the first record, which it belongs to.
      const std::size_t leading = block.leading;
      std::copy(rest - static_cast<std::ptrdiff_t>(leading), read, block.bytes.begin());
      end_ -= begin_ - leading;
      begin_ = leading;
      if (end_ == block.bytes.size()) {
        if (block.bytes.size() >= kLongestRecord) {
          throw FatalError(name_ + ", row " + std::to_string(records_ + 1) +
                           ": a record longer than " + std::to_string(kLongestRecord >> 20) +
                           " MiB");
        }
        block.bytes.resize(2 * block.bytes.size());
      }
    }
  } catch (...) {
    block.failure = std::current_exception();
    block.last = true;
  }
  block.fields.resize(whole);
  block.records.push_back(whole);
  if (keep_bytes_) {
    block.field_ends.resize(whole);
    block.record_begins.push_back(static_cast<std::uint32_t>(whole_bytes));
  }
}

void CsvReader::Parser::PassByteOrderMark() {
  started_ = true;
  if (std::string_view(block_->bytes.data(), end_).starts_with(kByteOrderMark)) {
    begin_ = kByteOrderMark.size();
    block_->leading = static_cast<std::uint32_t>(begin_);
  }
}

CsvReader::Parser::Outcome CsvReader::Parser::ParseRecords(std::size_t& whole,
                                                           std::size_t& whole_bytes) {
  for (;;) {
    const std::size_t first = block_->fields.size();
    const std::size_t record_begin = begin_;
    const Outcome outcome = ParseRecord();
    if (outcome != Outcome::kRecord) return outcome;
    block_->records.push_back(first);
    if (keep_bytes_) block_->record_begins.push_back(static_cast<std::uint32_t>(record_begin));
    whole = block_->fields.size();
    whole_bytes = begin_;
    ++records_;
  }
}

void CsvReader::Parser::ReadBytes() {
  while (end_ < block_->bytes.size() && !at_end_) {
    const std::size_t got =
        source_.ReadSome(block_->bytes.data() + end_, block_->bytes.size() - end_);
    if (got == 0) at_end_ = true;
    end_ += got;
  }
}

CsvReader::Parser::Outcome CsvReader::Parser::ParseRecord() {
  const char* const end = block_->bytes.data() + end_;
  const char* at = block_->bytes.data() + begin_;
  if (at == end) return at_end_ ? Outcome::kEnd : Outcome::kNeedMore;
  if (plain_records_ && ParsePlainRecord(at, end)) return Outcome::kRecord;
  for (;;) {
    at = ParseField(at, end);
    if (at == nullptr) return Outcome::kNeedMore;
    if (keep_bytes_) block_->field_ends.push_back(Offset(block_->bytes.data(), at));
    if (at == end) {
      if (!at_end_) return Outcome::kNeedMore;
      begin_ = end_;  // the last record, without a line end
      return Outcome::kRecord;
    }
    if (*at != delimiter_) return EndRecord(at, end);
    ++at;  // another field follows, perhaps an empty last one
  }
}

bool CsvReader::Parser::ParsePlainRecord(const char* at, const char* end) {
  const std::size_t fields = block_->fields.size();
  const char* field = at;
  const char* stop = nullptr;
  const char* run = at;
  for (; end - run >= kMarkedRun && stop == nullptr; run += kMarkedRun) {
    const ByteMarks marks = MarkBytes(run, delimiter_);
    std::uint32_t delimiters = marks.delimiters;
    if (marks.stops != 0) {
      const int first = std::countr_zero(marks.stops);
      stop = run + first;
      delimiters &= (std::uint32_t{1} << first) - 1;  // only those before it
    }
    for (; delimiters != 0; delimiters &= delimiters - 1) {
      const char* const delimiter = run + std::countr_zero(delimiters);
      AddField(field, delimiter);
      field = delimiter + 1;
    }
  }
  for (; stop == nullptr && run < end; ++run) {
    if (*run == delimiter_) {
      AddField(field, run);
      field = run + 1;
    } else if (*run == '\n' || *run == '\r' || *run == '"') {
      stop = run;
    }
  }
  const char* after = nullptr;  // the record's line end
  if (stop != nullptr && *stop == '\n') {
    after = stop + 1;
  } else if (stop != nullptr && *stop == '\r' && end - stop >= 2 && stop[1] == '\n') {
    after = stop + 2;
  }
  if (after == nullptr) {
    block_->fields.resize(fields);
    if (keep_bytes_) block_->field_ends.resize(fields);
    return false;
  }
  AddField(field, stop);
  begin_ = Offset(block_->bytes.data(), after);
  return true;
}

const char* CsvReader::Parser::ParseField(const char* at, const char* end) {
  if (at < end && *at == '"') {
    const char* const after = ParseQuotedField(at, end);
    if (after == nullptr && at_end_) FailUnclosedQuote();
    return after;
  }
  const char* const start = at;
  at = FindFieldEnd(at, end);
  block_->fields.push_back({Offset(block_->bytes.data(), start), Offset(start, at)});
  return at;
}

CsvReader::Parser::Outcome CsvReader::Parser::EndRecord(const char* at, const char* end) {
  if (*at++ == '\r') {
    if (at == end && !at_end_) return Outcome::kNeedMore;  // perhaps CR LF
    if (at < end && *at == '\n') ++at;
  }
  begin_ = Offset(block_->bytes.data(), at);
  return Outcome::kRecord;
}

const char* CsvReader::Parser::ParseQuotedField(const char* at, const char* end) {
  const char* const base = block_->bytes.data();
  std::string& joined_fields = block_->joined;
  const char* const start = at + 1;
  const char* rest = start;
  bool joined = false;  // the field is put together in joined_fields
  std::size_t joined_begin = 0;
  const auto join = [&](const char* from, const char* to) {
    if (!joined) {
      joined = true;
      joined_begin = joined_fields.size();
    }
    joined_fields.append(from, to);
  };
  for (;;) {
    const char* const quote = FindQuote(rest, end);
    if (quote == end) return nullptr;
    if (quote + 1 == end && !at_end_) return nullptr;  // a doubled quote, perhaps
    if (quote + 1 < end && quote[1] == '"') {
      join(rest, quote + 1);  // up to and with one of the two quotes
      rest = quote + 2;
      continue;
    }
    // The closing quote. Text after it, up to the field's end, is taken as
    // it stands.
    const char* after = quote + 1;
    if (after < end && !IsFieldEnd(*after)) after = FindFieldEnd(after, end);
    if (after == end && !at_end_) return nullptr;
    if (joined || after != quote + 1) {
      join(rest, quote);
      joined_fields.append(quote + 1, after);
      block_->fields.push_back(
          {static_cast<std::uint32_t>(joined_begin),
           static_cast<std::uint32_t>(joined_fields.size() - joined_begin) | FieldSpan::kJoined});
    } else {
      block_->fields.push_back({Offset(base, start), Offset(start, quote)});
    }
    return after;
  }
}

void CsvReader::Parser::FailUnclosedQuote() const {
  throw FatalError(name_ + ", row " + std::to_string(records_ + 1) +
                   ": a quoted field is not closed before the end of the file");
}

// Where the reader takes its blocks from.
class CsvReader::Feed {
 public:
  virtual ~Feed() = default;
  // The next block; the one taken before is given back.
  virtual const Block* Next() = 0;
};

namespace {

// Parses each block when it is asked for.
class InlineFeed : public CsvReader::Feed {
 public:
  explicit InlineFeed(std::unique_ptr<CsvReader::Parser> parser) : parser_(std::move(parser)) {}
  const CsvReader::Block* Next() override {
    parser_->Fill(block_);
    return &block_;
  }

 private:
  std::unique_ptr<CsvReader::Parser> parser_;
  CsvReader::Block block_;
};

#ifndef QUILL_WITHOUT_THREADS
// Parses blocks ahead on a thread of its own, a few at most, and hands them
// over in order.
class ThreadFeed : public CsvReader::Feed {
 public:
  explicit ThreadFeed(std::unique_ptr<CsvReader::Parser> parser)
      : parser_(std::move(parser)), thread_([this] { Parse(); }) {}
  ~ThreadFeed() override {
    ring_.Stop();
    thread_.join();
  }
  ThreadFeed(const ThreadFeed&) = delete;
  ThreadFeed& operator=(const ThreadFeed&) = delete;

  const CsvReader::Block* Next() override {
    if (taken_ != nullptr) ring_.GiveBack(taken_);
    taken_ = ring_.TakeFilled();
    return taken_;
  }

 private:
  void Parse() {
    for (;;) {
      CsvReader::Block* block = ring_.TakeFree();
      if (block == nullptr) return;
      parser_->Fill(*block);
      ring_.PassFilled(block);
      if (block->last) return;
    }
  }

  std::unique_ptr<CsvReader::Parser> parser_;
  BlockRing<CsvReader::Block> ring_;
  CsvReader::Block* taken_ = nullptr;
  std::thread thread_;  // last: it starts once the rest is made
};
#endif

}  // namespace

CsvReader::CsvReader(ByteSource& source, std::string name, char delimiter, Parsing parsing,
                     TableBytes table_bytes)
    : name_(std::move(name)), delimiter_(delimiter) {
  auto parser = std::make_unique<Parser>(source, name_, delimiter, table_bytes);
#ifndef QUILL_WITHOUT_THREADS
  if (parsing == Parsing::kAhead) {
    try {
      feed_ = std::make_unique<ThreadFeed>(std::move(parser));
      return;
    } catch (const std::system_error&) {
      // No thread to be had: parse inline after all, from the start.
      parser = std::make_unique<Parser>(source, name_, delimiter, table_bytes);
    }
  }
#else
  static_cast<void>(parsing);
#endif
  feed_ = std::make_unique<InlineFeed>(std::move(parser));
}

CsvReader::~CsvReader() = default;

bool CsvReader::ReadRecord() {
  while (block_ == nullptr || record_ == block_->record_count()) {
    if (block_ != nullptr && block_->last) {
      if (block_->failure) std::rethrow_exception(block_->failure);
      return false;
    }
    block_ = feed_->Next();
    record_ = 0;
  }
  const std::size_t first = block_->records[record_];
  // The block was parsed on another core: the bytes of a record a few
  // ahead are asked for now, so that they are at hand when it is taken.
  if (record_ + kPrefetchAhead < block_->record_count()) {
    const FieldSpan& ahead = block_->fields[block_->records[record_ + kPrefetchAhead]];
    for (std::size_t line = 0; line < kPrefetchBytes; line += 64) {
      PrefetchMemory(block_->bytes.data() + ahead.begin + line);
    }
  }
  fields_ = block_->fields.data() + first;
  field_count_ = block_->records[record_ + 1] - first;
  bytes_ = block_->bytes.data();
  joined_ = block_->joined.data();
  if (!block_->record_begins.empty()) {
    field_ends_ = block_->field_ends.data() + first;
    first_field_begin_ = block_->record_begins[record_];
    record_bytes_begin_ = first_field_begin_ - (record_ == 0 ? block_->leading : 0);
    record_bytes_end_ = block_->record_begins[record_ + 1];
  }
  ++record_;
  ++row_number_;
  return true;
}

std::string_view CsvReader::FieldAhead(std::size_t ahead, std::size_t index) const {
  const std::size_t record = record_ - 1 + ahead;
  if (block_ == nullptr || record >= block_->record_count()) return {};
  const std::size_t first = block_->records[record];
  if (index >= block_->records[record + 1] - first) return {};
  return FieldText(block_->fields[first + index], block_->bytes.data(), block_->joined.data());
}

bool CsvReader::IsBlank() const {
  return std::all_of(fields_, fields_ + field_count_,
                     [](const FieldSpan& span) { return (span.size & ~FieldSpan::kJoined) == 0; });
}

}  // namespace quill
