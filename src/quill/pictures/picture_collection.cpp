/*
 * Collects pictures by location and writes them as catalogue lines, sorted by location name as
 * written, then date, then picture name. A source gets a location's id from FindOrAddLocation and
 * hands it to AddPicture, which stores a date key and the place of the name in growing blocks, or
 * counts the picture as left out. WriteCatalogue comes after the last picture: it refuses what
 * cannot be written, then sorts and formats each location, on two threads where it can, while the
 * calling thread alone writes. Clock doubts are counted during the writing, so Summary tells of
 * them only afterwards.
 */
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
#include "base/iso_date.h"
#include "base/picture_limit.h"
#include "quill/pictures/catalogue_line.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/pictures/clock_check.h"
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
// One pass counts into 2048 places; dates that differ within 35 bits take four passes (shifts 0,
// 11, 22 and 33).
constexpr int kRadixBits = 11;

// "2019-05-03 10:00:00", or "2019-05-03" for a date without a time.
std::string DateText(PictureDate date) {
  std::array<char, kIsoDateLength + 1 + kIsoTimeLength> text{};
  const char* end = PutPictureDate(text.data(), date);
  return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// A name as columns 1-25 hold it: filled up with blanks.
std::string Padded(const std::string& name) {
  std::string padded = name;
  if (padded.size() < kNameWidth) padded.resize(kNameWidth, ' ');
  return padded;
}

}  // namespace

// today_ becomes 0 where the key of `rules.today` is 0, which switches off the check against the
// day of the run, here and in JudgeClock.
PictureCollection::PictureCollection(const CollectionRules& rules, std::size_t first_block_rows)
    : rules_(rules),
      first_block_rows_(first_block_rows),
      undated_(rules.skip_undated),
      unplaced_(rules.skip_unplaced),
      today_(rules.today.key() == 0 ? 0 : DayNumberOf(rules.today)) {}

// With skip_ each picture is named at once, as the run goes on. Otherwise the texts wait for
// Refusal, and keeping just the first kLeftOutListed bounds the memory they take; count_ goes on
// past them.
void PictureCollection::LeftOutPictures::Add(std::string text) {
  ++count_;
  if (skip_) {
    WriteMessage("left out: " + text);
  } else if (first_.size() < kLeftOutListed) {
    first_.push_back(std::move(text));
  }
}

std::string PictureCollection::LeftOutPictures::Refusal(std::string_view what) const {
  if (skip_ || count_ == 0) return {};
  std::string message = CountOf(count_, "picture ", "pictures ");
  message += what;
  message += ':';
  for (const std::string& line : first_) message += "\n  " + line;
  if (count_ > first_.size()) {
    message += "\n  and " + std::to_string(count_ - first_.size()) + " more";
  }
  return message;
}

std::size_t PictureCollection::BlockRows(std::size_t block) const {
  // Blocks double up to the cap: from 64 rows, block 3 holds 512 if the cap allows. FormatLocation
  // calls this again to learn how many rows a full block has, so the answer must not change once
  // rows are stored. From block 16 on no shift is made, which keeps it small.
  return block >= 16 ? kLargestBlockRows : std::min(first_block_rows_ << block, kLargestBlockRows);
}

std::size_t PictureCollection::NameBlockBytes(std::size_t block) const {
  // An offset has kNameOffsetBits bits in a name's place, so a larger block would hold names that
  // no place could point to.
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
  // The block's number goes above the offset bits, which stay zero so that AddPicture can put the
  // offset there. What was left of the block before stays unused.
  rows.name_block_place = std::uint64_t{rows.name_blocks.size()} << kNameOffsetBits;
  // NOLINTNEXTLINE(modernize-avoid-c-arrays): an array left unset, see NameBlock
  NameBlock block = std::make_unique_for_overwrite<NameBlock::element_type[]>(size);
  rows.name_block = rows.name_blocks.emplace_back(std::move(block)).get();
  rows.next_name = rows.name_block;
  rows.names_end = rows.name_block + size;
}

// Checks a name only when it is new, as a name in the index has passed already. A refused name is
// not remembered, so each call with it counts one more unplaced picture; AddPicture then ignores
// kUnplaced, or the picture would count twice.
PictureCollection::LocationId PictureCollection::FindOrAddLocation(std::string_view name,
                                                                   const SourcePlace& place,
                                                                   std::string_view field) {
  LocationId id = locations_.Find(name);
  if (id == NameIndex::kNotFound) {
    if (name.find_first_not_of(' ') == std::string_view::npos) {
      AddUnplaced(place, field, "no location name");
      return kUnplaced;
    }
    if (const std::size_t at = FindControlCharacter(name); at != std::string_view::npos) {
      AddUnplaced(place, field, DescribeControlCharacter(name, at));
      return kUnplaced;
    }
    // Both lists grow together, so an id is also the index of its rows in location_rows_.
    id = locations_.Add(name);
    location_rows_.emplace_back();
  }
  // Taken from the index's own copy, not from `name`, whose bytes belong to the caller.
  last_name_ = locations_.NameOf(id);
  last_location_ = id;
  return id;
}

// Tests the picture's name before its date, so a picture with both wrong counts once, as unplaced.
// Only a picture that passes both is held against the limit: number kMostPictures is still stored,
// the next one throws.
void PictureCollection::AddPicture(LocationId location, std::string_view picture,
                                   std::string_view date_text, const DateReading& reading,
                                   const SourcePlace& place, const PictureFields& fields) {
  if (location == kUnplaced) return;
  if (const std::size_t at = FindControlCharacter(picture); at != std::string_view::npos) {
    AddUnplaced(place, fields.picture, DescribeControlCharacter(picture, at));
    return;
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
  // The cut comes before the room is measured; it also keeps the length within one byte and within
  // the 25 bytes that CopyName takes.
  const std::string_view name = CutName(picture);
  if (static_cast<std::size_t>(rows.names_end - rows.next_name) < 1 + name.size()) {
    AddNameBlock(rows);
  }
  // Worked out before next_name moves on: at offset 40 of block 2 it is 2 << kNameOffsetBits, plus
  // 40.
  const std::uint64_t name_place =
      rows.name_block_place | static_cast<std::uint64_t>(rows.next_name - rows.name_block);
  // Stored as a length byte and then the bytes: "IMG_1" takes 6 bytes, an empty name 1.
  rows.next_name[0] = static_cast<char>(name.size());
  CopyName(rows.next_name + 1, name);
  rows.next_name += 1 + name.size();
  *rows.next_row++ = {reading.date.key(), name_place};
  ++rows.count;
  ++picture_count_;
}

void PictureCollection::AddUndated(std::string_view date_text, const DateReading& reading,
                                   const SourcePlace& place, const PictureFields& fields) {
  if (reading.verdict == DateVerdict::kUnreadable && first_unreadable_date_.empty()) {
    first_unreadable_date_ = date_text;
  }
  // Where no text is wanted only the number matters, so the problem is not put into words. A
  // picture goes through Count or Add, not both, as Add counts too.
  if (!undated_.WantsText()) {
    undated_.Count();
    return;
  }
  std::string text = DescribePlace(place, fields.date) + ": ";
  text += reading.verdict == DateVerdict::kMissing
              ? std::string(fields.missing_date)
              : DescribeDateProblem(reading.verdict, date_text, fields.date_form);
  undated_.Add(std::move(text));
}

void PictureCollection::AddUnplaced(const SourcePlace& place, std::string_view field,
                                    std::string_view problem) {
  if (!unplaced_.WantsText()) {
    unplaced_.Count();
    return;
  }
  std::string text = DescribePlace(place, field);
  text += ": ";
  text += problem;
  unplaced_.Add(std::move(text));
}

std::string PictureCollection::Summary() const {
  const std::uint64_t left_out = undated_.count() + unplaced_.count();
  std::string summary = CountOf(picture_count_, "picture", "pictures") + ", " +
                        CountOf(location_count(), "location", "locations") + ", " +
                        CountOf(left_out, "picture", "pictures") + " left out";
  if (left_out > 0) {
    summary += " (" + std::to_string(undated_.count()) + " undated, " +
               std::to_string(unplaced_.count()) + " unplaced)";
  }
  if (clock_doubt_count_ > 0)
    summary += ", " + CountOf(clock_doubt_count_, "date", "dates") + " to check";
  return summary;
}

// A location may be known by name while its pictures were all left out, since its id is given
// before the picture is judged; such a location is not counted.
std::size_t PictureCollection::location_count() const {
  return static_cast<std::size_t>(
      std::count_if(location_rows_.begin(), location_rows_.end(),
                    [](const LocationRows& rows) { return rows.count > 0; }));
}

std::vector<std::string> PictureCollection::LocationNames() const {
  std::vector<std::string> names;
  names.reserve(locations_.size());
  for (LocationId id = 0; id < locations_.size(); ++id) names.push_back(locations_.NameOf(id));
  std::sort(names.begin(), names.end());
  return names;
}

void PictureCollection::RefuseLeftOut() const {
  std::string date_hint;
  // The hint needs a date that was written but unreadable; a missing date gives no form to quote.
  if (rules_.date_format_option && !first_unreadable_date_.empty()) {
    date_hint = "; dates written like " + Quoted(first_unreadable_date_) +
                " are read with --date-format, which gives their form, such as '%d/%m/%Y "
                "%H:%M' for 31/12/2019 23:59";
  }
  const std::string unplaced = unplaced_.Refusal(
      unplaced_.count() == 1
          ? "has no place in the catalogue (--skip-unplaced leaves such pictures out)"
          : "have no place in the catalogue (--skip-unplaced leaves such pictures out)");
  const std::string undated = undated_.Refusal(
      (undated_.count() == 1 ? "has" : "have") +
      std::string(" no usable date (--skip-undated leaves such pictures out") + date_hint + ")");
  if (unplaced.empty() && undated.empty()) return;
  throw FatalError(unplaced + (unplaced.empty() || undated.empty() ? "" : "\n") + undated);
}

// Returns the names by location id, with empty entries for locations without pictures, and adds
// the other ids to `order` in the order of writing. `order` must come in empty, as nothing clears
// it here.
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
  // Padded names compare as the columns do: "Oslo" and "Oslo " come out equal and so lie side by
  // side for RefuseNamesWrittenAlike. Between equals the full name decides, so the message does
  // not depend on the order the pictures came in.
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
    // Sizes are bytes, as the columns are: 24 plain letters and one two-byte letter make 26 and
    // are refused.
    if (written[id].size() <= kNameWidth) continue;
    too_long.push_back(Quoted(written[id]) + " (" + std::to_string(written[id].size()) + " bytes)");
  }
  if (too_long.empty()) return;
  std::sort(too_long.begin(), too_long.end());
  std::string message =
      CountOf(too_long.size(), "location name is", "location names are") +
      " longer than the 25 bytes of columns 1-25; --shorten-names gives them short names "
      "and keeps the table of them beside the catalogue, and --write-names FILE writes that "
      "table alone, to edit and give to --names FILE:";
  for (const std::string& line : too_long) message += "\n  " + line;
  throw FatalError(message);
}

// `order` must be sorted by `padded`, so that equal names form one run from `first` to `last`.
// Three in a run read "'A', 'B' and 'C' are all written as 'X'"; two read "are both". The runs are
// gathered first, so one error names them all.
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
      "their locations (--shorten-names gives them names of their own, and --write-names FILE "
      "writes a table of such names to edit and give to --names FILE):" +
      message);
}

// Leaves the rows in `sorted`; `spare` is working room that the caller keeps from one location to
// the next. Rows that came in order already cost one pass and no move.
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
  // Counting from the lowest date shrinks the numbers, so fewer bits need sorting. Equal dates
  // throughout give a width of 0 and no pass.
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
    // Turns counts into the first place of each digit: 3, 0, 2 become 0, 3, 3. The exchange puts
    // in the sum so far and adds the old count to it.
    for (std::size_t& count : counts) place += std::exchange(count, place);
    // Must go from front to back: rows with the same digit keep their order, and with it the work
    // of the passes before.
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

// Appends the location's lines to work.block without emptying it first, so WriteLines can let
// small locations share a block. `emit` gets the block once it is full, must leave it empty and
// returns false to stop; lines short of a full block stay in work.block for the caller.
template <typename Emit>
bool PictureCollection::FormatLocation(LocationId id, const std::string& name, LineWork& work,
                                       Emit&& emit) const {
  const LocationRows& rows = location_rows_[id];
  work.sorted.clear();
  // A new block is begun only when the one before is full, so every block but the last holds
  // BlockRows(b) rows. The last ends at next_row; what lies after it was never set.
  for (std::size_t b = 0; b < rows.blocks.size(); ++b) {
    const StoredPicture* first = rows.blocks[b].get();
    work.sorted.insert(work.sorted.end(), first,
                       b + 1 == rows.blocks.size() ? rows.next_row : first + BlockRows(b));
  }
  SortRows(rows, work.sorted, work.spare);
  FindClockDoubts(rows, name, work);
  for (const StoredPicture& row : work.sorted) {
    AppendCatalogueLine(work.block, name, rows.NameAt(row.name), PictureDate::FromKey(row.date));
    if (work.block.size() >= kWriteBlock && !emit(work.block)) return false;
  }
  return true;
}

// Puts the warnings into `work` instead of writing them, since this may run on a formatter thread;
// the writing thread hands them to WarnOfClocks.
void PictureCollection::FindClockDoubts(const LocationRows& rows, const std::string& name,
                                        LineWork& work) const {
  work.clock_doubts.clear();
  const std::vector<StoredPicture>& sorted = work.sorted;
  if (sorted.empty()) return;
  const std::int32_t first = DayNumberOf(PictureDate::FromKey(sorted.front().date));
  const std::int32_t last = DayNumberOf(PictureDate::FromKey(sorted.back().date));
  // A location whose pictures lie within a year, none after the day of the
  // run, has no clock in doubt: most cost two day numbers.
  if (last - first <= kClockDoubtDays && (today_ == 0 || last <= today_)) return;
  work.days.clear();
  for (const StoredPicture& row : sorted) {
    work.days.push_back(DayNumberOf(PictureDate::FromKey(row.date)));
  }
  // Days 1000, 1010 and 1700 span 700 and so get here; with none after the day of the run, only
  // the last, 690 from its neighbour, is named.
  for (std::size_t at = 0; at < sorted.size(); ++at) {
    const unsigned doubt = JudgeClock(work.days, at, today_);
    if (doubt == kClockTrusted) continue;
    const std::string_view picture = rows.NameAt(sorted[at].name);
    work.clock_doubts.push_back(
        "location " + Quoted(name) + ", " +
        (picture.empty() ? std::string("a picture") : "picture " + Quoted(picture)) + " of " +
        DateText(PictureDate::FromKey(sorted[at].date)) + ": " +
        DescribeClockDoubt(doubt, rules_.today) + "; check the camera's clock");
  }
}

// Runs on the writing thread alone, from WriteLines and WriteLinesInParallel, so
// clock_doubt_count_ needs no lock.
void PictureCollection::WarnOfClocks(std::vector<std::string>& doubts) {
  for (const std::string& doubt : doubts) WriteMessage(doubt);
  clock_doubt_count_ += doubts.size();
  doubts.clear();
}

void PictureCollection::WriteLines(const std::vector<LocationId>& order,
                                   const std::vector<std::string>& names, std::uint64_t largest,
                                   ByteSink& sink) {
  LineWork work(largest);
  for (const LocationId id : order) {
    FormatLocation(id, names[id], work, [&sink](std::string& block) {
      sink.Write(block);
      block.clear();
      return true;
    });
    WarnOfClocks(work.clock_doubts);
  }
  // Lines of the last locations that did not fill a block are still waiting here.
  sink.Write(work.block);
}

#ifndef QUILL_WITHOUT_THREADS
namespace {

// Lines of a location, handed from the thread that put them together to the
// one that writes them.
struct LineBlock {
  std::string bytes;
  bool ends_location = false;
  bool failed = false;                    // the thread failed, for the reason it keeps
  std::vector<std::string> clock_doubts;  // of the location it ends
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
  // The rings stop first: a formatter waiting for a free block would otherwise not end, and join
  // would wait for it forever. Joining is needed too, as destroying a std::thread that can still
  // be joined ends the program.
  ~FormatterThreads() {
    for (LineRing& ring : rings) ring.Stop();
    for (std::thread& thread : threads) thread.join();
  }
};

// Hands `bytes` to the writing thread in the next free block of `ring`, and
// leaves `bytes` empty with room for a block; a location's last block takes
// the warnings of its clocks along. False when the writing has ended.
bool PassLines(LineRing& ring, std::string& bytes, bool ends_location, bool failed,
               std::vector<std::string>* clock_doubts) {
  LineBlock* block = ring.TakeFree();
  if (block == nullptr) return false;
  block->bytes.swap(bytes);
  bytes.clear();
  // Reserves only while the buffer swapped in is still small. The 128 spare bytes take the line
  // that carries a block past kWriteBlock, at most 73 bytes long, without moving the whole block.
  if (bytes.capacity() < kWriteBlock) bytes.reserve(kWriteBlock + 128);
  block->ends_location = ends_location;
  block->failed = failed;
  block->clock_doubts.clear();
  if (clock_doubts != nullptr) block->clock_doubts.swap(*clock_doubts);
  ring.PassFilled(block);
  return true;
}

}  // namespace

bool PictureCollection::WriteLinesInParallel(const std::vector<LocationId>& order,
                                             const std::vector<std::string>& names,
                                             std::uint64_t largest, ByteSink& sink) {
  FormatterThreads formatters;
  std::array<std::exception_ptr, kFormatters> failures;
  // Formatter `first` puts together the locations first, first + kFormatters,
  // ... and passes their blocks on, the last of each location marked.
  const auto format = [&](std::size_t first) {
    LineRing& ring = formatters.rings[first];
    const auto pass = [&ring](std::string& bytes, bool ends_location, bool failed,
                              std::vector<std::string>* clock_doubts) {
      return PassLines(ring, bytes, ends_location, failed, clock_doubts);
    };
    try {
      LineWork work(largest);
      for (std::size_t rank = first; rank < order.size(); rank += kFormatters) {
        const LocationId id = order[rank];
        const auto emit = [&pass](std::string& block) {
          return pass(block, false, false, nullptr);
        };
        // A last block is passed even when no lines are left in it, since its mark is what ends
        // the location for the writing thread.
        if (!FormatLocation(id, names[id], work, emit) ||
            !pass(work.block, true, false, &work.clock_doubts)) {
          return;
        }
      }
    } catch (...) {
      // Kept before the failed block is passed, as the writing thread reads it on meeting that
      // block.
      failures[first] = std::current_exception();
      std::string nothing;
      pass(nothing, true, true, nullptr);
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
    // The rank picks the ring just as the formatters share the locations, 0, 2, 4 from the first
    // and 1, 3, 5 from the second, so the blocks come out in catalogue order. The other formatter
    // works ahead meanwhile, until its ring has no free block.
    LineRing& ring = formatters.rings[rank % kFormatters];
    for (bool ends = false; !ends;) {
      LineBlock* block = ring.TakeFilled();
      if (block->failed) std::rethrow_exception(failures[rank % kFormatters]);
      sink.Write(block->bytes);
      ends = block->ends_location;
      if (ends) WarnOfClocks(block->clock_doubts);
      block->bytes.clear();
      ring.GiveBack(block);
    }
  }
  return true;
}
#endif

// The refusals of pictures and of names come before anything reaches the sink, so they leave no
// catalogue half written.
void PictureCollection::WriteCatalogue(const ShortNames& short_names, ByteSink& sink) {
  RefuseLeftOut();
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
  // Reached only when the lines are written: an error above leaves by its exception, and the sink
  // is not finished.
  sink.Finish();
}

}  // namespace quill
