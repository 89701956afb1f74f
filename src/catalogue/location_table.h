#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/catalogue_record.h"

namespace quill {

struct LocationEntry {
  LocationName name;
  std::int32_t picture_count = 0;
};

// The locations in order of each name's first occurrence, with a hash index
// on the 25 raw bytes so that finding a name costs O(1) on average. The
// entries are numbered from 0 here; the date list shows them in this order.
class LocationTable {
 public:
  // Room for `expected` locations without growing the index.
  void Reserve(std::size_t expected);

  // The entry of `name`, appended as a new entry with no pictures when the
  // name has not been seen before.
  std::uint32_t FindOrAdd(const LocationName& name);

  std::size_t size() const { return entries_.size(); }
  LocationEntry& operator[](std::size_t index) { return entries_[index]; }
  const LocationEntry& operator[](std::size_t index) const { return entries_[index]; }

 private:
  void GrowIndex();

  std::vector<LocationEntry> entries_;
  // Open addressing; each slot holds an entry number plus 1, or 0 when free.
  std::vector<std::uint32_t> slots_;
};

std::uint64_t HashLocationName(const LocationName& name);

}  // namespace quill
