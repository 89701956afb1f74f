#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalogue/catalogue_record.h"

namespace quill {

// No entry: the location before the first record.
inline constexpr std::uint32_t kNoLocation = UINT32_MAX;

struct LocationEntry {
  LocationName name;
  std::int32_t picture_count = 0;
};

inline std::uint64_t HashLocationName(const LocationName& name) {
  std::array<std::uint64_t, 3> words{};
  std::memcpy(words.data(), name.bytes.data(), sizeof words);
  const auto last = static_cast<std::uint64_t>(static_cast<unsigned char>(name.bytes[24]));
  std::uint64_t hash = words[0] * 0x9e3779b97f4a7c15ULL;
  hash = std::rotl(hash, 23) ^ (words[1] * 0xc2b2ae3d27d4eb4fULL);
  hash = std::rotl(hash, 23) ^ (words[2] * 0x165667b19e3779f9ULL);
  hash ^= last;
  hash ^= hash >> 32;
  hash *= 0xd6e8feb86659fd93ULL;
  return hash ^ (hash >> 32);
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
  std::uint32_t FindOrAdd(const LocationName& name) {
    const std::size_t mask = slots_.size() - 1;
    if (!slots_.empty()) {
      for (std::size_t slot = HashLocationName(name) & mask; slots_[slot] != 0;
           slot = (slot + 1) & mask) {
        const std::uint32_t index = slots_[slot] - 1;
        if (entries_[index].name == name) return index;
      }
    }
    return Add(name);
  }

  // Drops every entry from `count` on.
  void KeepFirst(std::size_t count);

  std::size_t size() const { return entries_.size(); }
  LocationEntry& operator[](std::size_t index) { return entries_[index]; }
  const LocationEntry& operator[](std::size_t index) const { return entries_[index]; }

 private:
  // Appends `name`, which is not in the table, growing the index as needed.
  std::uint32_t Add(const LocationName& name);
  // Makes the index `slots` slots large (a power of two) and refills it.
  void RebuildIndex(std::size_t slots);

  std::vector<LocationEntry> entries_;
  // Open addressing; each slot holds an entry number plus 1, or 0 when free.
  std::vector<std::uint32_t> slots_;
};

}  // namespace quill
