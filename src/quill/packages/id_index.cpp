/*
 * Keeps IDs with their 32-bit values in blocks of memory and finds them through a hash table
 * probed slot by slot. Insert looks the ID up, grows the table if need be, stores the bytes and
 * then fills a slot; Find walks from the hash's low bits to a match or an empty slot. Slots hold
 * places, not pointers, so growing moves no entry. The repeated IDs are found apart from this, by
 * hashes that must be sorted between the two readings.
 */
#include "quill/packages/id_index.h"

#include <algorithm>
#include <cstring>

#include "base/fatal_error.h"
#include "quill/pictures/name_index.h"

namespace quill {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// A slot is 16 bits of tag, 16 of block number and 32 of offset. Offsets are multiples of 4, so no
// filled slot has all its bits set as kEmpty has.
constexpr int kPlaceBits = 48;
constexpr int kOffsetBits = 32;
constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
constexpr std::size_t kMostBlocks = std::size_t{1} << (kPlaceBits - kOffsetBits);
constexpr std::size_t kFirstSlots = 64;
// A length below this takes one byte; any other one byte of this and four
// of the length.
constexpr unsigned char kLongLength = 0xFF;

std::uint64_t TagOf(std::uint64_t hash) { return hash >> kPlaceBits; }

}  // namespace

IdIndex::IdIndex() : slots_(kFirstSlots, kEmpty) {}

IdIndex::Entry IdIndex::EntryAt(std::uint64_t slot) const {
  const std::uint64_t place = slot & kPlaceMask;
  char* const value =
      blocks_[place >> kOffsetBits].get() + (place & ((std::uint64_t{1} << kOffsetBits) - 1));
  const char* at = value + sizeof(std::uint32_t);
  // Unsigned, or a length of 200 would turn negative where char is signed.
  std::size_t length = static_cast<unsigned char>(*at++);
  if (length == kLongLength) {
    std::uint32_t long_length = 0;
    std::memcpy(&long_length, at, sizeof long_length);
    at += sizeof long_length;
    length = long_length;
  }
  return {{at, length}, value};
}

// An ID of 10 bytes takes 4 + 1 + 10 = 15 bytes, rounded up to 16, so that the next value lies on
// its boundary too.
std::uint64_t IdIndex::Store(std::string_view id, std::uint32_t value) {
  const bool long_length = id.size() >= kLongLength;
  // The value first, on a 4-byte boundary, so that it can be read in place.
  const std::size_t size =
      (sizeof value + 1 + (long_length ? sizeof(std::uint32_t) : 0) + id.size() + 3) &
      ~std::size_t{3};
  if (blocks_.empty() || capacity_ - used_ < size) {
    if (blocks_.size() == kMostBlocks) throw FatalError("too many IDs to keep in memory");
    // An entry larger than a usual block gets a block of its own size.
    capacity_ = std::max(kBlockSize, size);
    blocks_.push_back(
        std::make_unique_for_overwrite<char[]>(capacity_));  // NOLINT(modernize-avoid-c-arrays)
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  const std::uint64_t place = (std::uint64_t{blocks_.size() - 1} << kOffsetBits) | used_;
  std::memcpy(at, &value, sizeof value);
  at += sizeof value;
  if (long_length) {
    *at++ = static_cast<char>(kLongLength);
    const auto length = static_cast<std::uint32_t>(id.size());
    std::memcpy(at, &length, sizeof length);
    at += sizeof length;
  } else {
    *at++ = static_cast<char>(id.size());
  }
  std::memcpy(at, id.data(), id.size());
  used_ += size;
  return place;
}

std::uint32_t* IdIndex::Find(std::string_view id) {
  const std::uint64_t hash = NameIndex::Hash(id);
  const std::size_t mask = slots_.size() - 1;
  // Ends even for an unknown ID, because Insert leaves at least a quarter of the slots empty.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = slots_[at];
    if (slot == kEmpty) return nullptr;
    if ((slot >> kPlaceBits) != TagOf(hash)) continue;
    const Entry entry = EntryAt(slot);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a value stored on its boundary
    if (entry.id == id) return reinterpret_cast<std::uint32_t*>(entry.value);
  }
}

void IdIndex::Insert(std::string_view id, std::uint32_t value) {
  if (Find(id) != nullptr) return;
  // Before the mask is taken, which growing changes. Of 64 slots, the 49th ID makes 128: 49 * 4 =
  // 196 is more than 64 * 3 = 192.
  if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::uint64_t hash = NameIndex::Hash(id);
  const std::uint64_t place = Store(id, value);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at] != kEmpty) at = (at + 1) & mask;
  slots_[at] = (TagOf(hash) << kPlaceBits) | place;
  ++size_;
}

void IdIndex::Grow() {
  std::vector<std::uint64_t> slots(slots_.size() * 2, kEmpty);
  const std::size_t mask = slots.size() - 1;
  for (const std::uint64_t slot : slots_) {
    if (slot == kEmpty) continue;
    // The slot has only 16 bits of the hash, so the ID's bytes are hashed again.
    std::size_t at = NameIndex::Hash(EntryAt(slot).id) & mask;
    while (slots[at] != kEmpty) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_.swap(slots);
}

void RepeatedIds::Add(std::string_view id) { hashes_.push_back(NameIndex::Hash(id)); }

void RepeatedIds::EndFirstReading() {
  std::sort(hashes_.begin(), hashes_.end());
  std::size_t kept = 0;
  // Packs the repeats to the front in place: 3 5 5 5 8 8 becomes 5 8. The look at the last one
  // kept stops the third 5 from being kept again.
  for (std::size_t i = 1; i < hashes_.size(); ++i) {
    if (hashes_[i] == hashes_[i - 1] && (kept == 0 || hashes_[kept - 1] != hashes_[i])) {
      hashes_[kept++] = hashes_[i];
    }
  }
  hashes_.resize(kept);
  hashes_.shrink_to_fit();
}

std::uint64_t RepeatedIds::FirstRowOf(std::string_view id, std::uint64_t row) {
  if (hashes_.empty() || !std::binary_search(hashes_.begin(), hashes_.end(), NameIndex::Hash(id))) {
    return 0;
  }
  // Keyed by the bytes, so two IDs that share a hash stay apart; a third giving still gets the
  // first row.
  const auto [entry, added] = first_rows_.try_emplace(std::string(id), row);
  return added ? 0 : entry->second;
}

}  // namespace quill
