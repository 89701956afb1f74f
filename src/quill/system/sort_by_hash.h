#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quill/system/processors.h"
#include "quill/system/thread_joiner.h"

namespace quill {

// Sorts `items` by the 64-bit hash that `hash_of` gives each, where the
// hashes are spread evenly over their range: the items are cut in place
// into four parts by the hashes' first two bits, and the parts are sorted
// side by side, on threads of their own where the system has threads and
// more than one processor.
template <typename Item, typename Allocator, typename HashOf>
void SortByHash(std::vector<Item, Allocator>& items, HashOf hash_of) {
  const auto by_hash = [&hash_of](const Item& a, const Item& b) { return hash_of(a) < hash_of(b); };
#ifndef QUILL_WITHOUT_THREADS
  // Fewer items are sorted at once in less time than a thread takes to start.
  constexpr std::size_t kFewestToShare = std::size_t{1} << 16;
  if (items.size() >= kFewestToShare && CountProcessors() > 1) {
    const auto bit_clear = [&hash_of](int bit) {
      return [&hash_of, bit](const Item& item) { return ((hash_of(item) >> bit) & 1U) == 0; };
    };
    const auto middle = std::partition(items.begin(), items.end(), bit_clear(63));
    const std::array<typename std::vector<Item, Allocator>::iterator, 5> bounds = {
        items.begin(), std::partition(items.begin(), middle, bit_clear(62)), middle,
        std::partition(middle, items.end(), bit_clear(62)), items.end()};
    std::array<ThreadJoiner, 3> joiners;
    for (std::size_t part = 1; part < 4; ++part) {
      joiners[part - 1].Start(
          [&bounds, &by_hash, part] { std::sort(bounds[part], bounds[part + 1], by_hash); });
    }
    std::sort(bounds[0], bounds[1], by_hash);
    return;
  }
#endif
  std::sort(items.begin(), items.end(), by_hash);
}

}  // namespace quill
