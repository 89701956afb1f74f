#include "quill/packages/media_rows.h"

#include <algorithm>
#include <string_view>

#include "base/fatal_error.h"
#include "quill/tables/csv_reader.h"
#include "quill/tables/csv_writer.h"

namespace quill {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

// The bytes of a table, from its first on, read in large blocks and handed
// on in order.
class TableStream {
 public:
  TableStream(ByteSource& source, const std::string& name)
      : source_(source), name_(name), block_(kCopyBlock) {}

  std::uint64_t position() const { return position_; }
  // Hands the bytes up to `to` on to `sink`, and with `kept` also appends
  // them there.
  void CopyTo(std::uint64_t to, ByteSink& sink, std::string* kept = nullptr) {
    MoveTo(to, [&sink, kept](std::string_view bytes) {
      sink.Write(bytes);
      if (kept != nullptr) kept->append(bytes);
    });
  }
  // Passes over the bytes up to `to`.
  void SkipTo(std::uint64_t to) {
    MoveTo(to, [](std::string_view /*bytes*/) {});
  }
  // Hands every byte left on to `sink`.
  void CopyRest(ByteSink& sink) {
    while (at_ < size_ || Fill()) {
      sink.Write(std::string_view(block_.data() + at_, size_ - at_));
      position_ += size_ - at_;
      at_ = size_;
    }
  }

 private:
  // Goes on to `to`, handing `take` the bytes on the way, a run of a block
  // at a time.
  template <typename Take>
  void MoveTo(std::uint64_t to, Take take) {
    while (position_ < to) {
      if (at_ == size_ && !Fill()) FailShorter();
      const std::size_t count = static_cast<std::size_t>(
          std::min<std::uint64_t>(to - position_, static_cast<std::uint64_t>(size_ - at_)));
      take(std::string_view(block_.data() + at_, count));
      at_ += count;
      position_ += count;
    }
  }
  // Reads the next block; false at the end of the table.
  bool Fill() {
    at_ = 0;
    size_ = 0;
    while (size_ < block_.size()) {
      const std::size_t got = source_.ReadSome(block_.data() + size_, block_.size() - size_);
      if (got == 0) break;
      size_ += got;
    }
    return size_ > 0;
  }
  [[noreturn]] void FailShorter() const {
    throw FatalError(name_ + " ends before the bytes read from it the first time: it changed " +
                     "while quill read it");
  }

  ByteSource& source_;
  const std::string& name_;
  std::vector<char> block_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  std::uint64_t position_ = 0;  // in the table, of block_[at_]
};

// Bytes in memory, read as a table.
class BytesInMemory : public ByteSource {
 public:
  explicit BytesInMemory(std::string_view bytes) : bytes_(bytes) {}
  std::size_t ReadSome(char* destination, std::size_t capacity) override {
    const std::size_t count = std::min(capacity, bytes_.size());
    std::copy_n(bytes_.data(), count, destination);
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view bytes_;
};

}  // namespace

std::vector<std::string> WriteMediaTable(ByteSource& table, const std::string& name,
                                         const MediaRows& rows,
                                         const std::vector<Deployment>& deployments,
                                         const std::vector<TimestampPlace>& timestamps,
                                         ByteSink& sink) {
  TableStream stream(table, name);
  std::vector<std::string> kept(timestamps.size());
  std::size_t timestamp = 0;  // the next of `timestamps`
  // The timestamps that begin before `place`, each kept on the way.
  const auto keep_timestamps_before = [&](std::uint64_t place) {
    for (; timestamp < timestamps.size() && timestamps[timestamp].begin < place; ++timestamp) {
      const TimestampPlace& at = timestamps[timestamp];
      stream.CopyTo(at.begin, sink);
      stream.CopyTo(at.begin + at.size, sink, &kept[timestamp]);
    }
  };
  std::string field;
  std::uint64_t end = 0;  // of the last deploymentID field
  for (const MediaRows::Row& row : rows.rows()) {
    const std::uint64_t begin = end + row.distance;
    end = begin + row.size;
    if (row.deployment == MediaRows::kNoDeployment) continue;
    const Deployment& deployment = deployments[row.deployment];
    if (!deployment.IsSplit()) continue;
    keep_timestamps_before(begin);
    stream.CopyTo(begin, sink);
    stream.SkipTo(end);
    field.clear();
    AppendCsvField(deployment.parts[PartOfDay(deployment.cut, row.day)].id, field);
    sink.Write(field);
  }
  keep_timestamps_before(std::numeric_limits<std::uint64_t>::max());
  stream.CopyRest(sink);
  return kept;
}

std::vector<std::string> ReadFieldValues(const std::vector<std::string>& fields, char delimiter) {
  // Each field on a line of its own: a table of one column.
  std::string lines;
  for (const std::string& field : fields) {
    lines += field;
    lines += '\n';
  }
  BytesInMemory bytes(lines);
  CsvReader reader(bytes, "", delimiter, CsvReader::Parsing::kInline);
  std::vector<std::string> values;
  values.reserve(fields.size());
  while (reader.ReadRecord()) values.emplace_back(reader.Field(0));
  return values;
}

}  // namespace quill
