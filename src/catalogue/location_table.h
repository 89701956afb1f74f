#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalogue/catalogue_record.h"

namespace quill {

// No entry: the location before the first record.
inline constexpr std::uint32_t kNoLocation = UINT32_MAX;

struct LocationEntry {
  NameField name;
  std::int32_t picture_count = 0;
};

namespace location_table_internal {

// The 128-bit product of `a` and `b`, its two halves folded into one: every
// bit of the result depends on every bit of both.
inline std::uint64_t MultiplyFolded(std::uint64_t a, std::uint64_t b) {
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace location_table_internal

// Two folded products of the name's three 8-byte words and last byte, each
// word first mixed with a constant of its own. The two products do not wait
// for each other, so that the hash of a name takes little longer than one
// multiplication: in a catalogue that is not grouped, both passes hash
// nearly every record's name.
inline std::uint64_t HashLocationName(const NameField& name) {
  using location_table_internal::MultiplyFolded;
  std::uint64_t w0 = 0;
  std::uint64_t w1 = 0;
  std::uint64_t w2 = 0;
  std::memcpy(&w0, name.bytes.data(), sizeof w0);
  std::memcpy(&w1, name.bytes.data() + 8, sizeof w1);
  std::memcpy(&w2, name.bytes.data() + 16, sizeof w2);
  const auto last = static_cast<std::uint64_t>(static_cast<unsigned char>(name.bytes[24]));
  return MultiplyFolded(w0 ^ 0xa0761d6478bd642fULL, w1 ^ 0xe7037ed1a0b428dbULL) ^
         MultiplyFolded(w2 ^ 0x8ebc6af09c88c6e3ULL, (last << 32) ^ 0x589965cc75374cc3ULL);
}

// The locations in order of each name's first occurrence, with a hash index
// on the 25 raw bytes so that finding a name costs O(1) on average. The
// entries are numbered from 0 here; the date list shows them in this order.
class LocationTable {
 public:
  // Room for `expected` locations without growing the index.
  void Reserve(std::size_t expected);

  // The entry of `name`, appended as a new entry with no pictures when the
  // name has not been seen before. Inline, since a shuffled catalogue looks
  // up nearly every picture's name; only a new name leaves the inline path.
  std::uint32_t FindOrAdd(const NameField& name) {
    const std::uint32_t index =
        FindBy(name, [&](std::uint32_t entry) { return entries_[entry].name == name; });
    return index != kNoLocation ? index : Add(name);
  }

  // The entry of `name`, or kNoLocation, for a caller that keeps each
  // entry's name beside data of its own: `is_named(entry)` tells whether
  // the caller's copy of that entry's name is `name`, so that a lookup
  // reads the caller's data, not the table's entries.
  template <typename IsNamed>
  std::uint32_t FindBy(const NameField& name, IsNamed&& is_named) const {
    if (slots_.empty()) return kNoLocation;
    const std::uint32_t* const slots = slots_.data();
    for (std::size_t slot = HashLocationName(name) & mask_; slots[slot] != 0;
         slot = (slot + 1) & mask_) {
      const std::uint32_t index = slots[slot] - 1;
      if (is_named(index)) return index;
    }
    return kNoLocation;
  }

  // Drops every entry from `count` on.
  void KeepFirst(std::size_t count);

  std::size_t size() const { return entries_.size(); }
  LocationEntry& operator[](std::size_t index) { return entries_[index]; }
  const LocationEntry& operator[](std::size_t index) const { return entries_[index]; }

 private:
  // Appends `name`, which is not in the table, growing the index as needed.
  std::uint32_t Add(const NameField& name);
  // Makes the index `slots` slots large (a power of two) and refills it.
  void RebuildIndex(std::size_t slots);

  std::vector<LocationEntry> entries_;
  // Open addressing; each slot holds an entry number plus 1, or 0 when free.
  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;  // slots_.size() - 1, for the lookups
};

}  // namespace quill
