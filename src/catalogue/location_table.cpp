#include "catalogue/location_table.h"

#include <cstring>

namespace quill {
namespace {

constexpr std::size_t kSmallestIndex = 64;
constexpr std::size_t kLargeIndex = std::size_t{1} << 20;

// The index size for `entries` entries: a power of two with at least four
// slots per entry, so that a lookup seldom meets another name before its own
// (a shuffled catalogue looks up nearly every picture); two per entry once
// the index is large.
std::size_t SlotsFor(std::size_t entries) {
  std::size_t slots = kSmallestIndex;
  while (slots < entries * 4 && !(slots >= kLargeIndex && slots >= entries * 2)) slots *= 2;
  return slots;
}

}  // namespace

void LocationTable::Reserve(std::size_t expected) {
  entries_.reserve(expected);
  const std::size_t wanted = SlotsFor(expected);
  if (wanted > slots_.size()) RebuildIndex(wanted);
}

void LocationTable::KeepFirst(std::size_t count) {
  if (count >= entries_.size()) return;
  entries_.resize(count);
  RebuildIndex(slots_.size());
}

void LocationTable::RebuildIndex(std::size_t slots) {
  slots_.assign(slots, 0);
  mask_ = slots - 1;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    std::size_t slot = HashLocationName(entries_[index].name) & mask_;
    while (slots_[slot] != 0) slot = (slot + 1) & mask_;
    slots_[slot] = static_cast<std::uint32_t>(index + 1);
  }
}

std::uint32_t LocationTable::Add(const NameField& name) {
  const std::size_t wanted = SlotsFor(entries_.size() + 1);
  if (wanted > slots_.size()) RebuildIndex(wanted);
  std::size_t slot = HashLocationName(name) & mask_;
  while (slots_[slot] != 0) slot = (slot + 1) & mask_;
  const auto index = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(LocationEntry{name, 0});
  slots_[slot] = index + 1;
  return index;
}

}  // namespace quill
