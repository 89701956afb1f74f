#include "quill/packages/id_hashes.h"

#include <algorithm>
#include <bit>

#include "quill/pictures/name_index.h"

namespace quill {

void RepeatedIds::Add(std::string_view id) { hashes_.push_back(NameIndex::Hash(id)); }

void RepeatedIds::EndFirstReading() {
  std::sort(hashes_.begin(), hashes_.end());
  std::size_t kept = 0;
  for (std::size_t i = 1; i < hashes_.size(); ++i) {
    if (hashes_[i] == hashes_[i - 1] && (kept == 0 || hashes_[kept - 1] != hashes_[i])) {
      hashes_[kept++] = hashes_[i];
    }
  }
  hashes_.resize(kept);
  hashes_.shrink_to_fit();
}

bool RepeatedIds::SharesHash(std::string_view id) const {
  return !hashes_.empty() &&
         std::binary_search(hashes_.begin(), hashes_.end(), NameIndex::Hash(id));
}

std::uint64_t RepeatedIds::FirstRowOf(std::string_view id, std::uint64_t row) {
  if (!SharesHash(id)) return 0;
  const auto [entry, added] = first_rows_.try_emplace(std::string(id), row);
  return added ? 0 : entry->second;
}

std::uint64_t ObservedMedia::Hash(std::string_view id) { return NameIndex::Hash(id); }

void ObservedMedia::EndAdding() {
  std::sort(hashes_.begin(), hashes_.end());
  hashes_.erase(std::unique(hashes_.begin(), hashes_.end()), hashes_.end());
  hashes_.shrink_to_fit();
  numbers_.assign(hashes_.size(), 0);
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(hashes_.size() * 4 / 3 + 1, 16));
  slots_.assign(size, kEmpty);
  const std::size_t mask = size - 1;
  for (std::uint32_t place = 0; place < hashes_.size(); ++place) {
    std::size_t at = hashes_[place] & mask;
    while (slots_[at] != kEmpty) at = (at + 1) & mask;
    slots_[at] = place;
  }
}

std::uint32_t ObservedMedia::PlaceOf(std::uint64_t hash) const {
  if (slots_.empty()) return kEmpty;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint32_t place = slots_[at];
    if (place == kEmpty || hashes_[place] == hash) return place;
  }
}

void ObservedMedia::SetNumber(std::string_view id, std::uint32_t number, bool shares_hash) {
  const std::uint32_t place = PlaceOf(Hash(id));
  if (place == kEmpty) return;
  if (shares_hash) {
    numbers_[place] = kByBytes;
    by_bytes_.try_emplace(std::string(id), number);
  } else {
    numbers_[place] = number;
  }
}

std::uint32_t ObservedMedia::NumberOf(std::string_view id) const {
  const std::uint32_t place = PlaceOf(Hash(id));
  if (place == kEmpty) return 0;
  if (numbers_[place] != kByBytes) return numbers_[place];
  const auto found = by_bytes_.find(std::string(id));
  return found == by_bytes_.end() ? 0 : found->second;
}

}  // namespace quill
