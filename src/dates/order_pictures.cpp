#include "dates/order_pictures.h"

#include <algorithm>
#include <bit>

namespace quill {
namespace {

// A Fenwick tree over positions 0 to size - 1 holding counts, on storage
// that the caller keeps.
class CountTree {
 public:
  // Every count 0, over `size` positions.
  static CountTree Zeros(std::vector<std::uint32_t>& storage, std::size_t size) {
    storage.assign(size + 1, 0);
    return CountTree(storage);
  }
  // Every count 1, over storage.size() - 1 positions, built in O(size).
  static CountTree Ones(std::span<std::uint32_t> storage) {
    for (std::size_t i = 1; i < storage.size(); ++i) {
      storage[i] = static_cast<std::uint32_t>(i & (~i + 1));
    }
    return CountTree(storage);
  }
  void Add(std::size_t position, std::uint32_t amount) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += amount;
  }
  // The count held at positions 0 to `position` - 1.
  std::uint32_t CountBelow(std::size_t position) const {
    std::uint32_t sum = 0;
    for (std::size_t i = position; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  // The position of the `rank`-th (from 1) counted position.
  std::size_t FindRank(std::uint32_t rank) const {
    std::size_t position = 0;
    for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
      if (position + step < tree_.size() && tree_[position + step] < rank) {
        position += step;
        rank -= tree_[position];
      }
    }
    return position;  // zero-based: the tree's index position + 1 holds it
  }

 private:
  explicit CountTree(std::span<std::uint32_t> tree) : tree_(tree) {}

  std::span<std::uint32_t> tree_;
};

// Writes the packed `date` and `day_number` into every row of `slots`.
void WriteDateAndDayNumber(std::uint32_t date, std::int32_t day_number,
                           std::span<PictureRow> slots) {
  const auto year = static_cast<std::int16_t>(date >> 16);
  const auto month = static_cast<std::int8_t>(date >> 8);
  const auto day = static_cast<std::int8_t>(date);
  for (PictureRow& row : slots) {
    row.year = year;
    row.month = month;
    row.day = day;
    row.day_number = day_number;
  }
}

// Writes the gaps of `slots`, the rows of one day number, in ascending order
// after rows whose last day number is `before`.
void WriteGaps(std::int32_t before, std::span<PictureRow> slots) {
  const std::int32_t day_number = slots[0].day_number;
  slots[0].gap = MeasureGap(before, day_number);
  const std::int32_t tied = MeasureGap(day_number, day_number);
  for (PictureRow& row : slots.subspan(1)) row.gap = tied;
}

bool IsAscending(std::span<const PictureRow> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].day_number < rows[i - 1].day_number) return false;
  }
  return true;
}

std::uint32_t PackedDate(const PictureRow& row) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(row.year)) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(row.month)) << 8 |
         static_cast<std::uint8_t>(row.day);
}

// The place of a day number among the location's day numbers, 0 for the
// smallest: its distance from the smallest, when the day numbers span little
// more than the rows (the rule for a season of pictures), so that they can
// be counted one by one.
struct DayNumberOffset {
  std::int32_t low;
  std::size_t operator()(std::int32_t day_number) const {
    return static_cast<std::size_t>(std::int64_t{day_number} - low);
  }
  std::int32_t DayNumberAt(std::size_t place) const {
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(place));
  }
};
// Or its rank among the distinct day numbers, for a wider span.
struct DayNumberRank {
  std::span<const std::int32_t> distinct;
  std::size_t operator()(std::int32_t day_number) const {
    return static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), day_number) -
                                    distinct.begin());
  }
  std::int32_t DayNumberAt(std::size_t place) const { return distinct[place]; }
};

bool CountingFits(std::int32_t low, std::int32_t high, std::size_t rows) {
  const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low) + 1;
  return span <= static_cast<std::uint64_t>(rows) + 4096;
}

// Counts the rows of each of `places` places: scratch.starts[k] becomes the
// first position of place k in ascending order. Notes for each place
// whether its rows carry more than one date. Returns whether any does.
template <typename Place>
bool CountPlaces(std::span<const PictureRow> rows, std::size_t places, Place place,
                 OrderingScratch& scratch) {
  std::vector<std::uint32_t>& starts = scratch.starts;
  std::vector<std::uint32_t>& first_dates = scratch.first_dates;
  std::vector<char>& differ = scratch.dates_differ;
  starts.assign(places + 1, 0);
  first_dates.resize(places);
  differ.assign(places, 0);
  bool any_differ = false;
  for (const PictureRow& row : rows) {
    const std::size_t k = place(row.day_number);
    const std::uint32_t date = PackedDate(row);
    if (starts[k + 1]++ == 0) {
      first_dates[k] = date;
    } else if (first_dates[k] != date) {
      differ[k] = 1;
      any_differ = true;
    }
  }
  for (std::size_t k = 1; k <= places; ++k) starts[k] += starts[k - 1];
  return any_differ;
}

// The tied rows of every place whose dates differ, in filing order, each
// place's side by side in place order, with how many rows of a smaller
// place stand before each: a scan in filing order that counts the rows of
// each place it has passed.
template <typename Place>
void CollectTiedRows(std::span<const PictureRow> rows, std::size_t places, Place place,
                     OrderingScratch& scratch) {
  const std::vector<char>& differ = scratch.dates_differ;
  // Where the tied rows of each differing place go next.
  std::vector<std::uint32_t>& next_tied = scratch.next_tied;
  next_tied.resize(places);
  std::uint32_t tied = 0;
  for (std::size_t k = 0; k < places; ++k) {
    next_tied[k] = tied;
    if (differ[k] != 0) tied += scratch.starts[k + 1] - scratch.starts[k];
  }
  scratch.tied.resize(tied);
  CountTree passed = CountTree::Zeros(scratch.tree, places);
  for (const PictureRow& row : rows) {
    const std::size_t k = place(row.day_number);
    if (differ[k] != 0) {
      scratch.tied[next_tied[k]++] = {row.year, row.month, row.day,
                                      static_cast<std::uint32_t>(passed.CountBelow(k))};
    }
    passed.Add(k, 1);
  }
}

// Writes into `slots`, the rows of one day number in ascending order, the
// dates of the group's rows in the order of the exchange sort. `tied` are the group's rows in
// filing order; `smaller` is the count of the location's rows with a smaller day number. The rows
// that share one day number K end in the order of this scan over the rows in filing order: a row
// with day number K is appended to a sequence R; a row with a smaller day number moves R's first
// row to its end. Treating R as a ring with a moving front, each append is an insertion just before
// the front, and the moves between two appends (the smaller rows between the two, from their
// counts) advance the front. The insertions are laid out offline: the last one keeps its index,
// each earlier one takes the index-th slot still free.
void ArrangeTieGroup(std::span<const TiedRow> tied, std::uint32_t smaller,
                     std::span<PictureRow> slots, std::vector<std::uint32_t>& group) {
  const std::size_t m = tied.size();
  group.resize(3 * m + 1);
  const std::span<std::uint32_t> insert_at(group.data(), m);
  const std::span<std::uint32_t> ring(group.data() + m, m);
  std::uint64_t front = 0;
  for (std::size_t i = 0; i < m; ++i) {
    const std::uint64_t size_before = i;
    insert_at[i] = static_cast<std::uint32_t>(front);
    front = (front + 1) % (size_before + 1);
    const std::uint32_t smaller_next = i + 1 < m ? tied[i + 1].smaller_before : smaller;
    front = (front + (smaller_next - tied[i].smaller_before)) % (size_before + 1);
  }
  // Slots of the final ring, taken in reverse order of insertion.
  CountTree free_slots = CountTree::Ones({group.data() + 2 * m, m + 1});
  for (std::size_t i = m; i-- > 0;) {
    const std::size_t slot = free_slots.FindRank(insert_at[i] + 1);
    free_slots.Add(slot, static_cast<std::uint32_t>(-1));
    ring[slot] = static_cast<std::uint32_t>(i);
  }
  for (std::size_t k = 0; k < m; ++k) {
    const TiedRow& row = tied[ring[(front + k) % m]];
    slots[k].year = row.year;
    slots[k].month = row.month;
    slots[k].day = row.day;
  }
}

// The ordering of a location whose rows are not in ascending order, with
// the places that `place` gives to its day numbers. The rows of one day
// number and one date are alike in every column that ordering moves (the
// gap is measured afterwards), so that the rows of a place whose rows all
// carry one date are simply written anew, as many as it counts, where the
// place begins: no row is moved. Only a place whose dates differ needs the
// order of its dates worked out, from the rows in filing order, before any
// row is written. Each row's gap is written with it: the rows in order are
// at hand, and gap measuring need not read them all again.
template <typename Place>
void OrderByPlaces(std::span<PictureRow> rows, std::size_t places, Place place,
                   OrderingScratch& scratch) {
  const bool ties_differ = CountPlaces(rows, places, place, scratch);
  if (ties_differ) CollectTiedRows(rows, places, place, scratch);
  std::span<const TiedRow> tied = scratch.tied;
  std::int32_t before = 0;  // no row before the first: gap 0
  for (std::size_t k = 0; k < places; ++k) {
    const std::uint32_t begin = scratch.starts[k];
    const std::uint32_t size = scratch.starts[k + 1] - begin;
    if (size == 0) continue;
    const std::span<PictureRow> slots = rows.subspan(begin, size);
    const std::int32_t day_number = place.DayNumberAt(k);
    if (scratch.dates_differ[k] == 0) {
      WriteDateAndDayNumber(scratch.first_dates[k], day_number, slots);
    } else {
      ArrangeTieGroup(tied.first(size), begin, slots, scratch.group);
      tied = tied.subspan(size);
      for (PictureRow& row : slots) row.day_number = day_number;
    }
    WriteGaps(before, slots);
    before = day_number;
  }
}

}  // namespace

bool OrderLocationPictures(std::span<PictureRow> rows, OrderingScratch& scratch) {
  if (IsAscending(rows)) return false;
  std::int32_t low = rows[0].day_number;
  std::int32_t high = low;
  for (const PictureRow& row : rows) {
    low = std::min(low, row.day_number);
    high = std::max(high, row.day_number);
  }
  if (CountingFits(low, high, rows.size())) {
    const auto places = static_cast<std::size_t>(std::int64_t{high} - low) + 1;
    OrderByPlaces(rows, places, DayNumberOffset{low}, scratch);
    return true;
  }
  std::vector<std::int32_t>& distinct = scratch.day_numbers;
  distinct.resize(rows.size());
  std::transform(rows.begin(), rows.end(), distinct.begin(),
                 [](const PictureRow& row) { return row.day_number; });
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  OrderByPlaces(rows, distinct.size(), DayNumberRank{distinct}, scratch);
  return true;
}

void OrderPictures(PictureTable& pictures) {
  OrderingScratch scratch;
  for (std::size_t location = 0; location < pictures.locations(); ++location) {
    if (pictures.KnownInOrder(location)) continue;
    if (OrderLocationPictures(pictures.RowsOf(location), scratch)) pictures.MarkInOrder(location);
  }
}

}  // namespace quill
