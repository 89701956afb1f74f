#include "quill/pictures/name_index.h"

#include <cstring>

namespace quill {

NameIndex::NameIndex() : slots_(64) {}

std::uint64_t NameIndex::Hash(std::string_view name) {
  // Eight bytes at a time, each word mixed by a multiplication.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  std::uint64_t hash = name.size() * kMultiplier;
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  // The last bytes one by one: a copy of a varying size into a word would
  // make the word wait for the copy's stores.
  std::uint64_t tail = 0;
  for (int shift = 0; at < name.size(); ++at, shift += 8) {
    tail |= std::uint64_t{static_cast<unsigned char>(name[at])} << shift;
  }
  hash ^= tail;
  // Every bit of the words into the low bits, which pick the slot.
  hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDULL;
  hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  return hash ^ (hash >> 33);
}

std::uint32_t NameIndex::Find(std::string_view name) const {
  const std::uint64_t hash = Hash(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number == kNotFound) return kNotFound;
    if (slot.hash == static_cast<std::uint32_t>(hash) && views_[slot.number] == name) {
      return slot.number;
    }
  }
}

std::uint32_t NameIndex::Add(std::string_view name) {
  if ((names_.size() + 1) * 2 > slots_.size()) Grow();
  const auto number = static_cast<std::uint32_t>(names_.size());
  views_.push_back(names_.emplace_back(name));
  const std::uint64_t hash = Hash(name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at].number != kNotFound) at = (at + 1) & mask;
  slots_[at] = {number, static_cast<std::uint32_t>(hash)};
  return number;
}

void NameIndex::Grow() {
  std::vector<Slot> slots(slots_.size() * 2);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t number = 0; number < names_.size(); ++number) {
    const std::uint64_t hash = Hash(views_[number]);
    std::size_t at = hash & mask;
    while (slots[at].number != kNotFound) at = (at + 1) & mask;
    slots[at] = {number, static_cast<std::uint32_t>(hash)};
  }
  slots_.swap(slots);
}

}  // namespace quill
