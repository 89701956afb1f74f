#include "quill/packages/id_hashes.h"

#include <algorithm>
#include <bit>

#include "base/prefetch.h"
#include "quill/pictures/name_index.h"
#include "quill/system/sort_by_hash.h"

namespace quill {
namespace {

// About 2^3 media to each place of the directory: a directory an eighth
// as long as the media stays in the cache, and a run of eight media takes
// two lines of 64 bytes, both asked for ahead (Prefetch).
constexpr int kMediaToAPlaceBits = 3;

// The hashes that come more than once in `items`, sorted by the hash that
// `hash_of` gives each: each such hash once, in order.
template <typename Item, typename HashOf>
std::vector<std::uint64_t> RepeatedHashes(const std::vector<Item>& items, HashOf hash_of) {
  std::vector<std::uint64_t> repeats;
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::uint64_t hash = hash_of(items[i]);
    if (hash == hash_of(items[i - 1]) && (repeats.empty() || repeats.back() != hash)) {
      repeats.push_back(hash);
    }
  }
  return repeats;
}

}  // namespace

void RepeatedIds::Add(std::string_view id) { hashes_.push_back(NameIndex::Hash(id)); }

void RepeatedIds::EndFirstReading() {
  const auto itself = [](std::uint64_t hash) { return hash; };
  SortByHash(hashes_, itself);
  hashes_ = RepeatedHashes(hashes_, itself);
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

std::uint64_t MediaIndex::Hash(std::string_view id) { return NameIndex::Hash(id); }

std::vector<std::uint64_t> MediaIndex::EndAdding() {
  const auto hash_of = [](const Media& media) { return media.hash; };
  SortByHash(media_, hash_of);
  std::vector<std::uint64_t> repeats = RepeatedHashes(media_, hash_of);
  const int bits =
      std::max(1, static_cast<int>(std::bit_width(media_.size())) - 1 - kMediaToAPlaceBits);
  shift_ = 64 - bits;
  directory_.assign((std::size_t{1} << bits) + 1, 0);
  std::size_t at = 0;
  for (std::size_t place = 0; place < directory_.size(); ++place) {
    while (at < media_.size() && (media_[at].hash >> shift_) < place) ++at;
    directory_[place] = static_cast<std::uint32_t>(at);
  }
  return repeats;
}

void MediaIndex::PrefetchDirectory(std::string_view id) const {
  if (media_.empty()) return;
  PrefetchMemory(directory_.data() + (Hash(id) >> shift_));
}

void MediaIndex::Prefetch(std::string_view id) const {
  if (media_.empty()) return;
  const Media* const run = media_.data() + directory_[Hash(id) >> shift_];
  PrefetchMemory(run);
  PrefetchMemory(run + 4);  // the next line of 64 bytes
}

const MediaIndex::Media* MediaIndex::Find(std::string_view id) const {
  if (media_.empty()) return nullptr;
  const std::uint64_t hash = Hash(id);
  const std::size_t place = hash >> shift_;
  for (std::uint32_t at = directory_[place]; at < directory_[place + 1]; ++at) {
    if (media_[at].hash == hash) return &media_[at];
  }
  return nullptr;
}

}  // namespace quill
