#include "catalogue/location_table.h"

#include <cstring>

namespace quill {
namespace {

constexpr std::size_t kSmallestIndex = 64;

}  // namespace

void LocationTable::Reserve(std::size_t expected) {
  entries_.reserve(expected);
  std::size_t wanted = kSmallestIndex;
  while (wanted < expected * 2) wanted *= 2;
  if (wanted > slots_.size()) {
    std::vector<std::uint32_t> old;
    old.swap(slots_);
    slots_.assign(wanted, 0);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
      std::size_t slot = HashLocationName(entries_[index].name) & (slots_.size() - 1);
      while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = static_cast<std::uint32_t>(index + 1);
    }
  }
}

void LocationTable::GrowIndex() { Reserve(slots_.empty() ? kSmallestIndex / 2 : slots_.size()); }

std::uint32_t LocationTable::Add(const LocationName& name) {
  if ((entries_.size() + 1) * 2 > slots_.size()) GrowIndex();
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = HashLocationName(name) & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  const auto index = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(LocationEntry{name, 0});
  slots_[slot] = index + 1;
  return index;
}

}  // namespace quill
