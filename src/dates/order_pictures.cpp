#include "dates/order_pictures.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace quill {
namespace {

// A Fenwick tree over positions 0 to size - 1 holding counts.
class CountTree {
 public:
  CountTree(std::vector<std::uint32_t>& storage, std::size_t size) : tree_(storage) {
    tree_.assign(size + 1, 0);
  }
  void Add(std::size_t position, std::uint32_t amount) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += amount;
  }
  // The count held at positions 0 to `position`.
  std::uint32_t CountUpTo(std::size_t position) const {
    std::uint32_t sum = 0;
    for (std::size_t i = position + 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  // The position of the `rank`-th (from 1) counted position.
  std::size_t FindRank(std::uint32_t rank) const {
    std::size_t position = 0;
    std::size_t step = std::bit_floor(tree_.size() - 1);
    for (; step > 0; step >>= 1) {
      if (position + step < tree_.size() && tree_[position + step] < rank) {
        position += step;
        rank -= tree_[position];
      }
    }
    return position;  // zero-based: the tree's index position + 1 holds it
  }

 private:
  std::vector<std::uint32_t>& tree_;
};

bool IsAscending(std::span<const PictureRow> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].day_number < rows[i - 1].day_number) return false;
  }
  return true;
}

// The span of day numbers a counting sort may take: little more than the
// rows (the rule for a season of pictures). Wider spans sort packed keys.
bool CountingSortFits(std::int32_t low, std::int32_t high, std::size_t rows) {
  const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low) + 1;
  return span <= 4 * static_cast<std::uint64_t>(rows) + 4096;
}

void FindDayNumberRange(std::span<const PictureRow> rows, std::int32_t& low, std::int32_t& high) {
  low = rows[0].day_number;
  high = low;
  for (const PictureRow& row : rows) {
    low = std::min(low, row.day_number);
    high = std::max(high, row.day_number);
  }
}

// Counts the rows of each day number from `low` on: counts[k] ends as the
// number of rows whose day number is below low + k, the first place of day
// number low + k in ascending order.
void CountDayNumbers(std::span<const PictureRow> rows, std::int32_t low, std::int32_t high,
                     std::vector<std::uint32_t>& counts) {
  counts.assign(static_cast<std::size_t>(std::int64_t{high} - low) + 2, 0);
  for (const PictureRow& row : rows) ++counts[static_cast<std::size_t>(row.day_number - low) + 1];
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
}

// The rows in ascending day number, equal day numbers in filing order, into
// scratch.rows, when the day numbers span little more than the rows: the
// rows are moved themselves, read in order and written into one stream per
// day number, so that even a location of millions of rows is sorted without
// a random access per row. False, with nothing done, for a wider span.
bool SortRowsByCounting(std::span<const PictureRow> rows, OrderingScratch& scratch) {
  std::int32_t low = 0;
  std::int32_t high = 0;
  FindDayNumberRange(rows, low, high);
  if (!CountingSortFits(low, high, rows.size())) return false;
  std::vector<std::uint32_t>& counts = scratch.counts;
  CountDayNumbers(rows, low, high, counts);
  std::vector<PictureRow>& sorted = scratch.rows;
  sorted.resize(rows.size());
  for (const PictureRow& row : rows) {
    sorted[counts[static_cast<std::size_t>(row.day_number - low)]++] = row;
  }
  return true;
}

// Whether rows in ascending day number hold two rows of one day number with
// different dates: only then does the exchange sort's order of ties differ
// from filing order in a way that shows.
bool HasTiesOfDifferingDates(std::span<const PictureRow> sorted) {
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].day_number == sorted[i - 1].day_number && !sorted[i].SameDate(sorted[i - 1])) {
      return true;
    }
  }
  return false;
}

// Filing positions in ascending day number, equal day numbers in filing
// order: a counting sort when the day numbers span little more than the rows,
// a sort of packed keys otherwise.
void SortPositionsByDayNumber(std::span<const PictureRow> rows, OrderingScratch& scratch) {
  const std::size_t n = rows.size();
  std::int32_t low = 0;
  std::int32_t high = 0;
  FindDayNumberRange(rows, low, high);
  std::vector<std::uint32_t>& order = scratch.order;
  order.resize(n);
  if (CountingSortFits(low, high, n)) {
    std::vector<std::uint32_t>& counts = scratch.counts;
    CountDayNumbers(rows, low, high, counts);
    for (std::size_t p = 0; p < n; ++p) {
      order[counts[static_cast<std::size_t>(rows[p].day_number - low)]++] =
          static_cast<std::uint32_t>(p);
    }
    return;
  }
  std::vector<std::uint64_t>& keys = scratch.keys;
  keys.resize(n);
  for (std::size_t p = 0; p < n; ++p) {
    const auto biased = static_cast<std::uint64_t>(std::int64_t{rows[p].day_number} - low);
    keys[p] = (biased << 32) | p;
  }
  std::sort(keys.begin(), keys.end());
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(keys[i] & 0xffffffffU);
}

// Rows that share one day number K end in the order of this scan over the
// rows in filing order: a row with day number K is appended to a sequence R;
// a row with a smaller day number moves R's first row to its end. Treating R
// as a ring with a moving front, each append is an insertion just before the
// front, and the moves between two appends (the smaller rows between the two
// members, counted in `smaller`) advance the front. The insertions are laid
// out offline: the last one keeps its index, each earlier one takes the
// index-th slot still free.
void ArrangeTieGroup(std::span<std::uint32_t> members, const CountTree& smaller,
                     std::uint32_t smaller_total, OrderingScratch& scratch) {
  const std::size_t m = members.size();
  std::vector<std::uint32_t>& insert_at = scratch.group;
  insert_at.resize(2 * m);
  std::uint64_t front = 0;
  for (std::size_t i = 0; i < m; ++i) {
    const std::uint64_t size_before = i;
    insert_at[i] = static_cast<std::uint32_t>(front);
    front = (front + 1) % (size_before + 1);
    const std::uint32_t below_here = smaller.CountUpTo(members[i]);
    const std::uint32_t below_next = i + 1 < m ? smaller.CountUpTo(members[i + 1]) : smaller_total;
    front = (front + (below_next - below_here)) % (size_before + 1);
  }
  // Slots of the final ring, taken in reverse order of insertion.
  std::vector<std::uint32_t> free_storage;
  CountTree free_slots(free_storage, m);
  for (std::size_t slot = 0; slot < m; ++slot) free_slots.Add(slot, 1);
  std::span<std::uint32_t> ring(insert_at.data() + m, m);
  for (std::size_t i = m; i-- > 0;) {
    const std::size_t slot = free_slots.FindRank(insert_at[i] + 1);
    free_slots.Add(slot, static_cast<std::uint32_t>(-1));
    ring[slot] = members[i];
  }
  for (std::size_t k = 0; k < m; ++k) members[k] = ring[(front + k) % m];
}

// Gives every group of equal day numbers whose rows differ in their dates the
// exchange sort's order. Groups of identical rows may stand in any order.
void ArrangeTies(std::span<const PictureRow> rows, OrderingScratch& scratch) {
  std::vector<std::uint32_t>& order = scratch.order;
  const std::size_t n = order.size();
  std::vector<std::uint32_t> tree_storage;
  std::size_t counted = 0;  // order[0, counted) are in the tree
  std::optional<CountTree> smaller;
  for (std::size_t begin = 0; begin < n;) {
    const PictureRow& first = rows[order[begin]];
    std::size_t end = begin + 1;
    bool differ = false;
    while (end < n && rows[order[end]].day_number == first.day_number) {
      differ = differ || !rows[order[end]].SameDate(first);
      ++end;
    }
    if (differ) {
      if (!smaller) smaller.emplace(tree_storage, n);
      for (; counted < begin; ++counted) smaller->Add(order[counted], 1);
      ArrangeTieGroup(std::span<std::uint32_t>(order.data() + begin, end - begin), *smaller,
                      static_cast<std::uint32_t>(counted), scratch);
    }
    begin = end;
  }
}

}  // namespace

void OrderLocationPictures(std::span<PictureRow> rows, OrderingScratch& scratch) {
  if (IsAscending(rows)) return;
  // Every gap is still 0 here (gaps are measured after ordering), so moving
  // whole rows moves exactly the date and day number.
  if (SortRowsByCounting(rows, scratch) && !HasTiesOfDifferingDates(scratch.rows)) {
    // Ties in filing order are the exchange sort's order here: tied rows
    // are identical, so any order of them is.
    std::copy(scratch.rows.begin(), scratch.rows.end(), rows.begin());
    return;
  }
  SortPositionsByDayNumber(rows, scratch);
  ArrangeTies(rows, scratch);
  std::vector<PictureRow>& moved = scratch.rows;
  moved.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) moved[i] = rows[scratch.order[i]];
  std::copy(moved.begin(), moved.end(), rows.begin());
}

void OrderPictures(PictureTable& pictures) {
  OrderingScratch scratch;
  for (std::size_t location = 0; location < pictures.locations(); ++location) {
    if (!pictures.KnownInOrder(location)) OrderLocationPictures(pictures.RowsOf(location), scratch);
  }
}

}  // namespace quill
