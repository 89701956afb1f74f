#include "quill/pictures/picture_collection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#ifndef QUILL_WITHOUT_THREADS
#include <system_error>
#include <thread>
#endif

#include "base/fatal_error.h"
#include "base/picture_limit.h"
#include "quill/pictures/catalogue_line.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/system/block_ring.h"
#include "quill/system/messages.h"

namespace quill {
namespace {

// Lines are handed to the sink in blocks of about this size (an output
// file writes a block of this size as it is, without copying it).
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
// A location of fewer rows is sorted by comparisons, a larger one by
// radix, kRadixBits of its dates at a time.
constexpr std::size_t kSmallestRadixSort = 256;
constexpr int kRadixBits = 11;

std::string CountOf(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A name as columns 1-25 hold it: filled up with blanks.
std::string Padded(const std::string& name) {
  std::string padded = name;
  if (padded.size() < kNameWidth) padded.resize(kNameWidth, ' ');
  return padded;
}

}  // namespace

PictureCollection::PictureCollection(bool skip_undated, std::size_t first_block_rows)
    : skip_undated_(skip_undated), first_block_rows_(first_block_rows) {}

std::size_t PictureCollection::BlockRows(std::size_t block) const {
  return block >= 16 ? kLargestBlockRows : std::min(first_block_rows_ << block, kLargestBlockRows);
}

std::size_t PictureCollection::NameBlockBytes(std::size_t block) const {
  constexpr std::size_t kLargest = std::size_t{1} << kNameOffsetBits;
  // The first block holds at least one name of 25 bytes and its length.
  const std::size_t first = std::max<std::size_t>(first_block_rows_ * 32, kNameWidth + 1);
  return block >= 16 ? kLargest : std::min(first << block, kLargest);
}

void PictureCollection::AddRowBlock(LocationRows& rows) const {
  const std::size_t size = BlockRows(rows.blocks.size());
  // NOLINTNEXTLINE(modernize-avoid-c-arrays): an array left unset, see RowBlock
  RowBlock block = std::make_unique_for_overwrite<RowBlock::element_type[]>(size);
  rows.next_row = rows.blocks.emplace_back(std::move(block)).get();
  rows.rows_end = rows.next_row + size;
}

void PictureCollection::AddNameBlock(LocationRows& rows) const {
  const std::size_t size = NameBlockBytes(rows.name_blocks.size());
  rows.name_block_place = std::uint64_t{rows.name_blocks.size()} << kNameOffsetBits;
  // NOLINTNEXTLINE(modernize-avoid-c-arrays): an array left unset, see NameBlock
  NameBlock block = std::make_unique_for_overwrite<NameBlock::element_type[]>(size);
  rows.name_block = rows.name_blocks.emplace_back(std::move(block)).get();
  rows.next_name = rows.name_block;
  rows.names_end = rows.name_block + size;
}

PictureCollection::LocationId PictureCollection::FindOrAddLocation(std::string_view name,
                                                                   const SourcePlace& place,
                                                                   std::string_view field) {
  LocationId id = locations_.Find(name);
  if (id == NameIndex::kNotFound) {
    if (name.find_first_not_of(' ') == std::string_view::npos) {
      throw FatalError(DescribePlace(place, field) + ": no location name");
    }
    if (const std::size_t at = FindControlCharacter(name); at != std::string_view::npos) {
      throw FatalError(DescribePlace(place, field) + ": " + DescribeControlCharacter(name, at));
    }
    id = locations_.Add(name);
    location_rows_.emplace_back();
  }
  last_name_ = locations_.NameOf(id);
  last_location_ = id;
  return id;
}

void PictureCollection::AddPicture(LocationId location, std::string_view picture,
                                   std::string_view date_text, const DateReading& reading,
                                   const SourcePlace& place, const PictureFields& fields) {
  if (const std::size_t at = FindControlCharacter(picture); at != std::string_view::npos) {
    throw FatalError(DescribePlace(place, fields.picture) + ": " +
                     DescribeControlCharacter(picture, at));
  }
  if (reading.verdict != DateVerdict::kDated) {
    AddUndated(date_text, reading, place, fields);
    return;
  }
  if (picture_count_ == kMostPictures) {
    throw FatalError(DescribePlace(place, {}) + ": more than " + std::to_string(kMostPictures) +
                     " pictures, the most that quillanderby can read in one catalogue");
  }
  LocationRows& rows = location_rows_[location];
  if (rows.next_row == rows.rows_end) AddRowBlock(rows);
  const std::string_view name = CutName(picture);
  if (static_cast<std::size_t>(rows.names_end - rows.next_name) < 1 + name.size()) {
    AddNameBlock(rows);
  }
  const std::uint64_t name_place =
      rows.name_block_place | static_cast<std::uint64_t>(rows.next_name - rows.name_block);
  rows.next_name[0] = static_cast<char>(name.size());
  CopyName(rows.next_name + 1, name);
  rows.next_name += 1 + name.size();
  *rows.next_row++ = {reading.date.key(), name_place};
  ++rows.count;
  ++picture_count_;
}

void PictureCollection::AddUndated(std::string_view date_text, const DateReading& reading,
                                   const SourcePlace& place, const PictureFields& fields) {
  ++undated_count_;
  if (!skip_undated_ && first_undated_.size() == kUndatedListed) return;
  std::string text = DescribePlace(place, fields.date) + ": ";
  text += reading.verdict == DateVerdict::kMissing
              ? std::string(fields.missing_date)
              : DescribeDateProblem(reading.verdict, date_text, fields.date_form);
  if (skip_undated_) {
    WriteMessage("left out: " + text);
  } else {
    first_undated_.push_back(std::move(text));
  }
}

std::string PictureCollection::Summary() const {
  return CountOf(picture_count_, "picture", "pictures") + ", " +
         CountOf(location_count(), "location", "locations") + ", " +
         CountOf(undated_count_, "picture", "pictures") + " left out";
}

std::size_t PictureCollection::location_count() const {
  return static_cast<std::size_t>(
      std::count_if(location_rows_.begin(), location_rows_.end(),
                    [](const LocationRows& rows) { return rows.count > 0; }));
}

void PictureCollection::RefuseUndated() const {
  if (skip_undated_ || undated_count_ == 0) return;
  std::string message = CountOf(undated_count_, "picture has", "pictures have") +
                        " no usable date (--skip-undated leaves such pictures out):";
  for (const std::string& line : first_undated_) message += "\n  " + line;
  if (undated_count_ > first_undated_.size()) {
    message += "\n  and " + std::to_string(undated_count_ - first_undated_.size()) + " more";
  }
  throw FatalError(message);
}

std::vector<std::string> PictureCollection::WrittenLocationNames(
    const ShortNames& short_names, std::vector<LocationId>& order) const {
  std::vector<std::string> written(locations_.size());
  for (LocationId id = 0; id < locations_.size(); ++id) {
    if (location_rows_[id].count == 0) continue;
    written[id] = short_names.For(locations_.NameOf(id));
    order.push_back(id);
  }
  RefuseLongNames(written, order);
  // In the order of the written columns; names alike there would merge.
  std::vector<std::string> padded(written.size());
  for (const LocationId id : order) padded[id] = Padded(written[id]);
  std::sort(order.begin(), order.end(), [&](LocationId a, LocationId b) {
    return padded[a] != padded[b] ? padded[a] < padded[b]
                                  : locations_.NameOf(a) < locations_.NameOf(b);
  });
  RefuseNamesWrittenAlike(written, padded, order);
  return written;
}

void PictureCollection::RefuseLongNames(const std::vector<std::string>& written,
                                        const std::vector<LocationId>& order) {
  std::vector<std::string> too_long;
  for (const LocationId id : order) {
    if (written[id].size() <= kNameWidth) continue;
    too_long.push_back(Quoted(written[id]) + " (" + std::to_string(written[id].size()) + " bytes)");
  }
  if (too_long.empty()) return;
  std::sort(too_long.begin(), too_long.end());
  std::string message =
      CountOf(too_long.size(), "location name is", "location names are") +
      " longer than the 25 bytes of columns 1-25; --names FILE gives them short names (a CSV "
      "table with the header name,short_name):";
  for (const std::string& line : too_long) message += "\n  " + line;
  throw FatalError(message);
}

void PictureCollection::RefuseNamesWrittenAlike(const std::vector<std::string>& written,
                                                const std::vector<std::string>& padded,
                                                const std::vector<LocationId>& order) const {
  std::string message;
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first + 1;
    while (last < order.size() && padded[order[last]] == padded[order[first]]) ++last;
    if (last - first > 1) {
      message += "\n  ";
      for (std::size_t i = first; i < last; ++i) {
        if (i != first) message += i + 1 == last ? " and " : ", ";
        message += Quoted(locations_.NameOf(order[i]));
      }
      message += last - first == 2 ? " are both written as " : " are all written as ";
      message += Quoted(written[order[first]]);
    }
    first = last;
  }
  if (message.empty()) return;
  throw FatalError(
      "location names that differ would be written alike in columns 1-25, which would merge "
      "their locations (--names FILE gives them names of their own):" +
      message);
}

void PictureCollection::SortRows(const LocationRows& rows, std::vector<StoredPicture>& sorted,
                                 std::vector<StoredPicture>& spare) {
  const auto earlier = [&rows](const StoredPicture& a, const StoredPicture& b) {
    return a.date != b.date ? a.date < b.date : rows.NameAt(a.name) < rows.NameAt(b.name);
  };
  if (std::is_sorted(sorted.begin(), sorted.end(), earlier)) return;
  if (sorted.size() < kSmallestRadixSort) {
    std::sort(sorted.begin(), sorted.end(), earlier);
    return;
  }
  // By date: a radix sort over the bits in which the dates differ, which
  // keeps rows of equal dates in the order they came...
  const auto [lowest, highest] = std::minmax_element(
      sorted.begin(), sorted.end(),
      [](const StoredPicture& a, const StoredPicture& b) { return a.date < b.date; });
  const std::uint64_t base = lowest->date;
  const auto bits = static_cast<int>(std::bit_width(highest->date - base));
  spare.resize(sorted.size());
  std::vector<std::size_t> counts(std::size_t{1} << kRadixBits);
  for (int shift = 0; shift < bits; shift += kRadixBits) {
    std::fill(counts.begin(), counts.end(), 0);
    const auto digit = [&](const StoredPicture& row) {
      return ((row.date - base) >> shift) & ((std::uint64_t{1} << kRadixBits) - 1);
    };
    for (const StoredPicture& row : sorted) ++counts[digit(row)];
    std::size_t place = 0;
    for (std::size_t& count : counts) place += std::exchange(count, place);
    for (const StoredPicture& row : sorted) spare[counts[digit(row)]++] = row;
    sorted.swap(spare);
  }
  // ... then each run of one date by name.
  for (auto first = sorted.begin(); first != sorted.end();) {
    auto last = first + 1;
    while (last != sorted.end() && last->date == first->date) ++last;
    if (last - first > 1) std::sort(first, last, earlier);
    first = last;
  }
}

template <typename Emit>
bool PictureCollection::FormatLocation(LocationId id, const std::string& name, LineWork& work,
                                       Emit&& emit) const {
  const LocationRows& rows = location_rows_[id];
  work.sorted.clear();
  for (std::size_t b = 0; b < rows.blocks.size(); ++b) {
    const StoredPicture* first = rows.blocks[b].get();
    work.sorted.insert(work.sorted.end(), first,
                       b + 1 == rows.blocks.size() ? rows.next_row : first + BlockRows(b));
  }
  SortRows(rows, work.sorted, work.spare);
  for (const StoredPicture& row : work.sorted) {
    AppendCatalogueLine(work.block, name, rows.NameAt(row.name), PictureDate::FromKey(row.date));
    if (work.block.size() >= kWriteBlock && !emit(work.block)) return false;
  }
  return true;
}

void PictureCollection::WriteLines(const std::vector<LocationId>& order,
                                   const std::vector<std::string>& names, std::uint64_t largest,
                                   ByteSink& sink) const {
  LineWork work(largest);
  for (const LocationId id : order) {
    FormatLocation(id, names[id], work, [&sink](std::string& block) {
      sink.Write(block);
      block.clear();
      return true;
    });
  }
  sink.Write(work.block);
}

#ifndef QUILL_WITHOUT_THREADS
namespace {

// Lines of a location, handed from the thread that put them together to the
// one that writes them.
struct LineBlock {
  std::string bytes;
  bool ends_location = false;
  bool failed = false;  // the thread failed, for the reason it keeps
};
constexpr std::size_t kFormatters = 2;
using LineRing = BlockRing<LineBlock, 4>;

// Stops the threads and waits for them, however the writing ends.
struct FormatterThreads {
  std::array<LineRing, kFormatters> rings;
  std::vector<std::thread> threads;
  FormatterThreads() = default;
  FormatterThreads(const FormatterThreads&) = delete;
  FormatterThreads& operator=(const FormatterThreads&) = delete;
  ~FormatterThreads() {
    for (LineRing& ring : rings) ring.Stop();
    for (std::thread& thread : threads) thread.join();
  }
};

}  // namespace

bool PictureCollection::WriteLinesInParallel(const std::vector<LocationId>& order,
                                             const std::vector<std::string>& names,
                                             std::uint64_t largest, ByteSink& sink) const {
  FormatterThreads formatters;
  std::array<std::exception_ptr, kFormatters> failures;
  // Formatter `first` puts together the locations first, first + kFormatters,
  // ... and passes their blocks on, the last of each location marked.
  const auto format = [&](std::size_t first) {
    LineRing& ring = formatters.rings[first];
    const auto pass = [&ring](std::string& bytes, bool ends_location, bool failed) {
      LineBlock* block = ring.TakeFree();
      if (block == nullptr) return false;  // the writing ended
      block->bytes.swap(bytes);
      bytes.clear();
      if (bytes.capacity() < kWriteBlock) bytes.reserve(kWriteBlock + 128);
      block->ends_location = ends_location;
      block->failed = failed;
      ring.PassFilled(block);
      return true;
    };
    try {
      LineWork work(largest);
      for (std::size_t rank = first; rank < order.size(); rank += kFormatters) {
        const LocationId id = order[rank];
        const auto emit = [&pass](std::string& block) { return pass(block, false, false); };
        if (!FormatLocation(id, names[id], work, emit) || !pass(work.block, true, false)) return;
      }
    } catch (...) {
      failures[first] = std::current_exception();
      std::string nothing;
      pass(nothing, true, true);
    }
  };
  try {
    for (std::size_t first = 0; first < kFormatters; ++first) {
      formatters.threads.emplace_back(format, first);
    }
  } catch (const std::system_error&) {
    return false;  // no threads to be had: nothing is written yet
  }
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    LineRing& ring = formatters.rings[rank % kFormatters];
    for (bool ends = false; !ends;) {
      LineBlock* block = ring.TakeFilled();
      if (block->failed) std::rethrow_exception(failures[rank % kFormatters]);
      sink.Write(block->bytes);
      ends = block->ends_location;
      block->bytes.clear();
      ring.GiveBack(block);
    }
  }
  return true;
}
#endif

void PictureCollection::WriteCatalogue(const ShortNames& short_names, ByteSink& sink) {
  RefuseUndated();
  std::vector<LocationId> order;
  const std::vector<std::string> written = WrittenLocationNames(short_names, order);
  std::uint64_t largest = 0;
  for (const LocationId id : order) largest = std::max(largest, location_rows_[id].count);
#ifndef QUILL_WITHOUT_THREADS
  // Locations are sorted and put together on threads of their own, while
  // this one writes them out in order.
  if (order.size() < 2 || !WriteLinesInParallel(order, written, largest, sink)) {
    WriteLines(order, written, largest, sink);
  }
#else
  WriteLines(order, written, largest, sink);
#endif
  sink.Finish();
}

}  // namespace quill
