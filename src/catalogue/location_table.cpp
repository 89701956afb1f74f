#include "catalogue/location_table.h"

#include <array>
#include <bit>
#include <cstring>

namespace quill {
namespace {

constexpr std::size_t kSmallestIndex = 64;

std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 32;
  value *= 0xd6e8feb86659fd93ULL;
  value ^= value >> 32;
  return value;
}

}  // namespace

std::uint64_t HashLocationName(const LocationName& name) {
  std::array<std::uint64_t, 3> words{};
  std::memcpy(words.data(), name.bytes.data(), sizeof words);
  const auto last = static_cast<std::uint64_t>(static_cast<unsigned char>(name.bytes[24]));
  std::uint64_t hash = words[0] * 0x9e3779b97f4a7c15ULL;
  hash = std::rotl(hash, 23) ^ (words[1] * 0xc2b2ae3d27d4eb4fULL);
  hash = std::rotl(hash, 23) ^ (words[2] * 0x165667b19e3779f9ULL);
  return Mix(hash ^ last);
}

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

std::uint32_t LocationTable::FindOrAdd(const LocationName& name) {
  if ((entries_.size() + 1) * 2 > slots_.size()) GrowIndex();
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = HashLocationName(name) & mask;
  while (slots_[slot] != 0) {
    const std::uint32_t index = slots_[slot] - 1;
    if (entries_[index].name == name) return index;
    slot = (slot + 1) & mask;
  }
  const auto index = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(LocationEntry{name, 0});
  slots_[slot] = index + 1;
  return index;
}

}  // namespace quill
