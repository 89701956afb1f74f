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
  if (hashes_.empty()) return;
  const std::size_t size = std::bit_ceil(hashes_.size() * 4 / 3 + 1);
  slots_.assign(size, Slot{});
  const std::size_t mask = size - 1;
  for (const std::uint64_t hash : hashes_) {
    std::size_t at = hash & mask;
    while (slots_[at].used) at = (at + 1) & mask;
    slots_[at] = {hash, 0, true};
  }
  hashes_ = {};
}

const ObservedMedia::Slot* ObservedMedia::SlotOf(std::uint64_t hash) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (!slot.used) return nullptr;
    if (slot.hash == hash) return &slot;
  }
}

void ObservedMedia::SetNumber(std::string_view id, std::uint32_t number, bool shares_hash) {
  const Slot* found = SlotOf(Hash(id));
  if (found == nullptr) return;
  Slot& slot = slots_[static_cast<std::size_t>(found - slots_.data())];
  if (shares_hash) {
    slot.number = kByBytes;
    by_bytes_.try_emplace(std::string(id), number);
  } else {
    slot.number = number;
  }
}

std::uint32_t ObservedMedia::NumberOf(std::string_view id) const {
  const Slot* slot = SlotOf(Hash(id));
  if (slot == nullptr) return 0;
  if (slot->number != kByBytes) return slot->number;
  const auto found = by_bytes_.find(std::string(id));
  return found == by_bytes_.end() ? 0 : found->second;
}

}  // namespace quill
