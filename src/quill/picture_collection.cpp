/*
 * Gathers pictures one at a time, then checks them as a whole and writes them as one sorted
 * catalogue. A location is turned into an id first, and AddPicture takes that id and appends a row
 * to the newest chunk. WriteCatalogue runs every refusal before the sink gets its first byte, then
 * sorts each chunk by itself and merges the chunks through a heap. Sorting overwrites the ids in
 * the rows with ranks, so a collection is written once, after its last picture.
 */
#include "quill/picture_collection.h"

#include <algorithm>
#include <numeric>
#include <queue>

#include "base/fatal_error.h"
#include "base/picture_limit.h"
#include "quill/catalogue_line.h"
#include "quill/catalogue_names.h"
#include "quill/messages.h"

namespace quill {
namespace {

// Lines are handed to the sink in blocks of about this size.
constexpr std::size_t kWriteBlock = std::size_t{1} << 16;

std::string CountOf(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A name as columns 1-25 hold it: filled up with blanks.
std::string Padded(const std::string& name) {
  // A name longer than the columns comes back whole. WrittenLocationNames refuses such names
  // before it pads, so the names it compares are all equally long.
  std::string padded = name;
  if (padded.size() < kNameWidth) padded.resize(kNameWidth, ' ');
  return padded;
}

}  // namespace

PictureCollection::PictureCollection(bool skip_undated, std::size_t chunk_rows)
    : skip_undated_(skip_undated), chunk_rows_(chunk_rows) {}

// The slow path of AddLocation, for a name other than the last one. A known name skips the checks,
// having passed them when it was added.
PictureCollection::LocationId PictureCollection::FindOrAddLocation(std::string_view name,
                                                                   const SourcePlace& place,
                                                                   std::string_view field) {
  const auto found = location_ids_.find(name);
  if (found != location_ids_.end()) {
    // The view must be of the kept copy, not of `name`, whose bytes belong to the caller and may
    // be gone by the next call.
    last_name_ = found->first;
    last_location_ = found->second;
    return last_location_;
  }
  // This holds for an empty name as well as for one of blanks alone, which would leave columns
  // 1-25 blank.
  if (name.find_first_not_of(' ') == std::string_view::npos) {
    throw FatalError(DescribePlace(place, field) + ": no location name");
  }
  if (const std::size_t at = FindControlCharacter(name); at != std::string_view::npos) {
    throw FatalError(DescribePlace(place, field) + ": " + DescribeControlCharacter(name, at));
  }
  // The id is the index that the new name is about to get; location_names_ and location_pictures_
  // grow together, so it serves for both.
  const auto id = static_cast<LocationId>(location_names_.size());
  const std::string& kept = location_names_.emplace_back(name);
  location_ids_.emplace(kept, id);
  // A location whose pictures all turn out undated stays at 0 and is kept out of the catalogue and
  // of the checks on names.
  location_pictures_.push_back(0);
  last_name_ = kept;
  last_location_ = id;
  return id;
}

void PictureCollection::AddPicture(LocationId location, std::string_view picture,
                                   std::string_view date_text, const DateReading& reading,
                                   const SourcePlace& place, const PictureFields& fields) {
  // Checked before the date, so a control character refuses even a picture that would be left out
  // as undated.
  if (const std::size_t at = FindControlCharacter(picture); at != std::string_view::npos) {
    throw FatalError(DescribePlace(place, fields.picture) + ": " +
                     DescribeControlCharacter(picture, at));
  }
  // Undated pictures go no further: they count neither towards the limit nor for their location.
  if (reading.verdict != DateVerdict::kDated) {
    AddUndated(date_text, reading, place, fields);
    return;
  }
  if (picture_count_ == kMostPictures) {
    throw FatalError(DescribePlace(place, {}) + ": more than " + std::to_string(kMostPictures) +
                     " pictures, the most that quillanderby can read in one catalogue");
  }
  if (chunks_.empty() || chunks_.back().rows.size() == chunk_rows_) {
    chunks_.emplace_back().rows.reserve(chunk_rows_);
  }
  Chunk& chunk = chunks_.back();
  const std::string_view cut = CutName(picture);
  // The row must be made before the name is appended, while names.size() is still the place of the
  // length byte. With "A12" first in a chunk, its row holds 0, the arena grows by 1 + 3 bytes, and
  // the next row holds 4.
  chunk.rows.push_back(
      {reading.date.key(), location, static_cast<std::uint32_t>(chunk.names.size())});
  chunk.names.push_back(static_cast<char>(cut.size()));
  chunk.names.append(cut);
  ++location_pictures_[location];
  ++picture_count_;
}

void PictureCollection::AddUndated(std::string_view date_text, const DateReading& reading,
                                   const SourcePlace& place, const PictureFields& fields) {
  ++undated_count_;
  // Without skip_undated_ only the first ten get a text; the rest are merely counted, so memory
  // stays bounded however many there are.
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
  return static_cast<std::size_t>(std::count_if(location_pictures_.begin(),
                                                location_pictures_.end(),
                                                [](std::uint64_t count) { return count > 0; }));
}

void PictureCollection::RefuseUndated() const {
  if (skip_undated_ || undated_count_ == 0) return;
  std::string message = CountOf(undated_count_, "picture has", "pictures have") +
                        " no usable date (--skip-undated leaves such pictures out):";
  for (const std::string& line : first_undated_) message += "\n  " + line;
  // With 13 undated pictures, ten are listed and the last line says "and 3 more".
  if (undated_count_ > first_undated_.size()) {
    message += "\n  and " + std::to_string(undated_count_ - first_undated_.size()) + " more";
  }
  throw FatalError(message);
}

std::vector<std::string> PictureCollection::WrittenLocationNames(
    const ShortNames& short_names, std::vector<LocationId>& order) const {
  std::vector<std::string> written(location_names_.size());
  for (LocationId id = 0; id < location_names_.size(); ++id) {
    // A location without pictures keeps an empty entry and is absent from `order`, so its name can
    // neither be too long nor clash.
    if (location_pictures_[id] == 0) continue;
    written[id] = short_names.For(location_names_[id]);
    order.push_back(id);
  }
  RefuseLongNames(written, order);
  // In the order of the written columns; names alike there would merge.
  std::vector<std::string> padded(written.size());
  for (const LocationId id : order) padded[id] = Padded(written[id]);
  // Equal padded names end up side by side, as RefuseNamesWrittenAlike needs. The original name
  // breaks such ties only to give the message a fixed order.
  std::sort(order.begin(), order.end(), [&](LocationId a, LocationId b) {
    return padded[a] != padded[b] ? padded[a] < padded[b] : location_names_[a] < location_names_[b];
  });
  RefuseNamesWrittenAlike(written, padded, order);
  return written;
}

void PictureCollection::RefuseLongNames(const std::vector<std::string>& written,
                                        const std::vector<LocationId>& order) {
  std::vector<std::string> too_long;
  for (const LocationId id : order) {
    // The width is in bytes, not letters: a letter that takes two bytes in UTF-8 fills two
    // columns.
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
  // Each pass takes one run of equal padded names, from `first` up to but not including `last`; a
  // run of one is no clash.
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first + 1;
    while (last < order.size() && padded[order[last]] == padded[order[first]]) ++last;
    if (last - first > 1) {
      message += "\n  ";
      for (std::size_t i = first; i < last; ++i) {
        // Three names come out as "A, B and C", two as "A and B", each in quotes.
        if (i != first) message += i + 1 == last ? " and " : ", ";
        message += Quoted(location_names_[order[i]]);
      }
      message += last - first == 2 ? " are both written as " : " are all written as ";
      message += Quoted(written[order[first]]);
    }
    first = last;
  }
  // Thrown only after the whole list is read, so that one run reports every clash.
  if (message.empty()) return;
  throw FatalError(
      "location names that differ would be written alike in columns 1-25, which would merge "
      "their locations (--names FILE gives them names of their own):" +
      message);
}

void PictureCollection::SortChunks(const std::vector<LocationId>& order) {
  std::vector<LocationId> rank(location_names_.size(), 0);
  // Turns `order` round: {2, 0} gives rank[2] = 0 and rank[0] = 1. Location 1 keeps a meaningless
  // 0, but no row refers to it.
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<LocationId>(i);
  for (Chunk& chunk : chunks_) {
    for (PictureRow& row : chunk.rows) row.location = rank[row.location];
    // Only rows move; each carries its name's offset, so the arena stays as it is. The sort need
    // not be stable, since rows equal in all three values give identical lines.
    std::sort(chunk.rows.begin(), chunk.rows.end(),
              [&chunk](const PictureRow& a, const PictureRow& b) {
                if (a.location != b.location) return a.location < b.location;
                if (a.date != b.date) return a.date < b.date;
                return chunk.NameOf(a) < chunk.NameOf(b);
              });
  }
}

void PictureCollection::WriteSortedChunks(const std::vector<std::string>& names_by_rank,
                                          ByteSink& sink) const {
  // One cursor per chunk; the heap holds the chunk whose next row comes
  // first on top.
  std::vector<std::size_t> next(chunks_.size(), 0);
  // The queue puts its greatest element on top, so the comparison is reversed to bring up the
  // earliest row. It reads next[], so a chunk's cursor may move only while that chunk is out of
  // the heap.
  const auto later = [&](std::size_t a, std::size_t b) {
    const PictureRow& row_a = chunks_[a].rows[next[a]];
    const PictureRow& row_b = chunks_[b].rows[next[b]];
    if (row_a.location != row_b.location) return row_a.location > row_b.location;
    if (row_a.date != row_b.date) return row_a.date > row_b.date;
    const std::string_view name_a = chunks_[a].NameOf(row_a);
    const std::string_view name_b = chunks_[b].NameOf(row_b);
    return name_a != name_b ? name_a > name_b : a > b;
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heap(later);
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    if (!chunks_[i].rows.empty()) heap.push(i);
  }
  std::string block;
  // The size is tested after a line is appended, so the block needs some room beyond kWriteBlock.
  block.reserve(kWriteBlock + 128);
  while (!heap.empty()) {
    const std::size_t i = heap.top();
    heap.pop();
    const Chunk& chunk = chunks_[i];
    // Rows of this chunk go out while they come before every other chunk's
    // next row.
    const std::size_t other = heap.empty() ? i : heap.top();
    // The first row goes out untested, as the heap has already put it first. If chunk 0 holds
    // ranks 0, 0, 2 and chunk 1 holds 1, two rows of chunk 0 go out in one turn, then chunk 1's,
    // then the last. With no other chunk left, the loop runs to the end of this one.
    do {
      const PictureRow& row = chunk.rows[next[i]];
      AppendCatalogueLine(block, names_by_rank[row.location], chunk.NameOf(row),
                          PictureDate::FromKey(row.date));
      if (block.size() >= kWriteBlock) {
        sink.Write(block);
        block.clear();
      }
      ++next[i];
    } while (next[i] < chunk.rows.size() && (other == i || !later(i, other)));
    if (next[i] < chunk.rows.size()) heap.push(i);
  }
  // The remainder, which is empty when there are no pictures or the last line just filled a block.
  sink.Write(block);
}

void PictureCollection::WriteCatalogue(const ShortNames& short_names, ByteSink& sink) {
  RefuseUndated();
  std::vector<LocationId> order;
  const std::vector<std::string> written = WrittenLocationNames(short_names, order);
  std::vector<std::string> names_by_rank;
  names_by_rank.reserve(order.size());
  // Must follow the same `order` that SortChunks gets, because the merge looks names up by the
  // rank in each row.
  for (const LocationId id : order) names_by_rank.push_back(written[id]);
  SortChunks(order);
  WriteSortedChunks(names_by_rank, sink);
  // Reached only when no check and no write has thrown.
  sink.Finish();
}

}  // namespace quill
