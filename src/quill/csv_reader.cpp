/*
 * Splits delimited text into records, read in blocks from a byte source. ReadRecord parses from
 * begin_; when the buffered bytes stop too early it reads more and parses the same record again
 * from its start, so begin_ moves past a record only once that is complete. Fields are kept as
 * offsets into buffer_, or into joined_ when a quoted field had to be put together. The next call
 * reuses both, so a record's fields hold only until then.
 */
#include "quill/csv_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/fatal_error.h"

namespace quill {
namespace {

constexpr std::uint8_t kFieldEnd = 1;  // the delimiter, CR or LF
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::size_t Distance(const char* from, const char* to) {
  return static_cast<std::size_t>(to - from);
}

}  // namespace

CsvReader::CsvReader(ByteSource& source, std::string name, char delimiter)
    : source_(source), name_(std::move(name)), delimiter_(delimiter), buffer_(kBlockSize) {
  // Indexed through unsigned char because a plain char may be negative for bytes above 0x7F.
  classes_[static_cast<unsigned char>(delimiter)] = kFieldEnd;
  classes_['\n'] = kFieldEnd;
  classes_['\r'] = kFieldEnd;
}

bool CsvReader::ReadRecord() {
  if (!started_) {
    // One read may deliver fewer than three bytes, so reading goes on until a byte order mark can
    // be told from data or the source ends.
    started_ = true;
    while (end_ < kByteOrderMark.size() && !at_end_) ReadMore();
    if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
      begin_ = kByteOrderMark.size();
    }
  }
  for (;;) {
    switch (ParseRecord()) {
      case Outcome::kRecord:
        ++row_number_;
        return true;
      case Outcome::kEnd:
        return false;
      case Outcome::kNeedMore:
        // The result can be ignored: at the end of the source at_end_ is set, and the next parse
        // then settles the record or throws.
        ReadMore();
        break;
    }
  }
}

bool CsvReader::IsBlank() const {
  return std::all_of(fields_.begin(), fields_.end(),
                     [](const FieldSpan& span) { return span.size == 0; });
}

CsvReader::Outcome CsvReader::ParseRecord() {
  // A retry parses the record from its start, so fields left from the cut-off attempt would
  // otherwise appear twice.
  fields_.clear();
  joined_.clear();
  const char* const end = buffer_.data() + end_;
  const char* at = buffer_.data() + begin_;
  if (at == end) return at_end_ ? Outcome::kEnd : Outcome::kNeedMore;
  for (;;) {
    at = ParseField(at, end);
    if (at == nullptr) return Outcome::kNeedMore;
    if (at == end) {
      if (!at_end_) return Outcome::kNeedMore;
      begin_ = end_;  // the last record, without a line end
      return Outcome::kRecord;
    }
    if (*at != delimiter_) return EndRecord(at, end);
    // For "a," at the end of the file the next round starts at the end and adds an empty field,
    // giving two fields.
    ++at;  // another field follows, perhaps an empty last one
  }
}

const char* CsvReader::ParseField(const char* at, const char* end) {
  if (at < end && *at == '"') {
    const char* const after = ParseQuotedField(at, end);
    if (after == nullptr && at_end_) FailUnclosedQuote();
    return after;
  }
  const char* const start = at;
  while (at < end && classes_[static_cast<unsigned char>(*at)] != kFieldEnd) ++at;
  fields_.push_back({Distance(buffer_.data(), start), Distance(start, at), false});
  return at;
}

CsvReader::Outcome CsvReader::EndRecord(const char* at, const char* end) {
  if (*at++ == '\r') {
    // Without waiting for the next byte, an LF that opens the next block would be read as an empty
    // record of its own.
    if (at == end && !at_end_) return Outcome::kNeedMore;  // perhaps CR LF
    if (at < end && *at == '\n') ++at;
  }
  begin_ = Distance(buffer_.data(), at);
  return Outcome::kRecord;
}

const char* CsvReader::ParseQuotedField(const char* at, const char* end) {
  const char* const base = buffer_.data();
  const char* const start = at + 1;
  const char* rest = start;
  bool joined = false;  // the field is put together in joined_
  std::size_t joined_begin = 0;
  const auto join = [&](const char* from, const char* to) {
    if (!joined) {
      joined = true;
      joined_begin = joined_.size();
    }
    joined_.append(from, to);
  };
  for (;;) {
    const auto* quote = static_cast<const char*>(std::memchr(rest, '"', Distance(rest, end)));
    if (quote == nullptr) return nullptr;
    if (quote + 1 == end && !at_end_) return nullptr;  // a doubled quote, perhaps
    if (quote + 1 < end && quote[1] == '"') {
      // For "a""b" this appends a and one quote, and the closing step appends b, giving a"b.
      join(rest, quote + 1);  // up to and with one of the two quotes
      rest = quote + 2;
      continue;
    }
    // The closing quote. Text after it, up to the field's end, is taken as
    // it stands.
    const char* after = quote + 1;
    while (after < end && classes_[static_cast<unsigned char>(*after)] != kFieldEnd) ++after;
    if (after == end && !at_end_) return nullptr;
    // A plain "ab" is left in the buffer without a copy; "ab"cd needs joining and gives abcd.
    if (joined || after != quote + 1) {
      join(rest, quote);
      joined_.append(quote + 1, after);
      // An offset, not a pointer, since joined_ may move as later fields of the record are
      // appended.
      fields_.push_back({joined_begin, joined_.size() - joined_begin, true});
    } else {
      fields_.push_back({Distance(base, start), Distance(start, quote), false});
    }
    return after;
  }
}

bool CsvReader::ReadMore() {
  if (at_end_) return false;
  // Moves the unfinished record to the front, so the buffer grows only when that record alone
  // fills it.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size())
    buffer_.resize(buffer_.size() * 2);  // a record longer than the buffer
  const std::size_t got = source_.ReadSome(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  end_ += got;
  return true;
}

void CsvReader::FailUnclosedQuote() const {
  // Only completed records are counted, so after four of them the failing one is named as row 5.
  throw FatalError(name_ + ", row " + std::to_string(row_number_ + 1) +
                   ": a quoted field is not closed before the end of the file");
}

}  // namespace quill
