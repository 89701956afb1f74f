#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quill {

// The IDs of a package's large tables, held by 64-bit hashes of their
// bytes, so that a million media take some megabytes whatever the length of
// their IDs. Where two IDs share a hash, their bytes tell them apart.

// Finds the IDs that a table gives more than once, in two readings of it:
// the first keeps the hash of each ID (8 bytes an ID); in the second only
// the IDs whose hash came more than once are kept, by their bytes, and told
// apart exactly.
class RepeatedIds {
 public:
  // Room for about `ids` hashes, so that the first reading need not grow.
  void Reserve(std::size_t ids) { hashes_.reserve(ids); }
  // In the first reading, each ID in turn.
  void Add(std::string_view id);
  // After the first reading: keeps only the hashes that came more than once.
  void EndFirstReading();
  // Instead of a first reading: the hashes that came more than once, in
  // order.
  void KeepRepeats(std::vector<std::uint64_t> repeats) { hashes_ = std::move(repeats); }
  bool HasRepeats() const { return !hashes_.empty(); }
  // Whether `id`'s hash came more than once: the ID itself may be given
  // again, or share its hash with another.
  bool SharesHash(std::string_view id) const;
  // In the second reading, each ID in the same order with its row: the
  // row that gave the ID first, when this row gives it again; 0 otherwise.
  std::uint64_t FirstRowOf(std::string_view id, std::uint64_t row);

 private:
  std::vector<std::uint64_t> hashes_;
  std::unordered_map<std::string, std::uint64_t> first_rows_;
};

// Every media of a package by its ID's hash, with its deployment and the
// day number of its date: 16 bytes a media, sorted by hash, found through a
// directory of the hashes' first bits, small enough to stay in the cache,
// that leads to a run of about eight media. The
// hashes that more than one media has are given apart (their media must be
// told apart by their IDs' bytes). An ID that no media has but whose hash
// is a media's would be taken for that media: for a million media, a
// chance of one in 10^13.
class MediaIndex {
 public:
  struct Media {
    std::uint64_t hash = 0;
    std::uint32_t deployment = 0;
    std::int32_t day = 0;
  };

  // Room for about `media` media, so that the reading need not grow.
  void Reserve(std::size_t media) { media_.reserve(media); }
  void Add(std::string_view id, std::uint32_t deployment, std::int32_t day) {
    media_.push_back({Hash(id), deployment, day});
  }
  // After the last Add: sorts the media and makes the directory. Gives the
  // hashes that more than one media has, in order.
  std::vector<std::uint64_t> EndAdding();

  // The media whose ID has the hash of `id`, or null.
  const Media* Find(std::string_view id) const;
  // Asks for the memory that Find(`id`) will look into, for a caller that
  // knows a few IDs ahead which it will look for.
  void Prefetch(std::string_view id) const;
  void PrefetchDirectory(std::string_view id) const;
  static std::uint64_t Hash(std::string_view id);

 private:
  std::vector<Media> media_;
  std::vector<std::uint32_t> directory_;  // the first media of each run of first bits, and the end
  int shift_ = 64;                        // of a hash, for its place in the directory
};

}  // namespace quill
