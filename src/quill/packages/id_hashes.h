#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The media that observations name, each with a number (the part it falls
// in), found by its ID's hash: an index of 16-byte slots, each a hash and
// its number, so that finding a media costs one look into memory. The
// media whose IDs share a hash with another media's (those of the media
// table's RepeatedIds) are kept by their bytes. An ID that no media has but
// whose hash is a media's would be taken for that media: for a million
// media, a chance of one in 10^13.
class ObservedMedia {
 public:
  // Room for about `ids` media, so that the first reading need not grow.
  void Reserve(std::size_t ids) { hashes_.reserve(ids); }
  // In the first reading of the observations: a media that one names.
  void Add(std::string_view id) { hashes_.push_back(Hash(id)); }
  // After it: the index, each media once.
  void EndAdding();
  bool empty() const { return slots_.empty(); }
  // In the reading of the media: the number of the media `id`, whose hash
  // another media of the table shares where `shares_hash` says so.
  void SetNumber(std::string_view id, std::uint32_t number, bool shares_hash);
  // The number of the media `id`; 0 where no media was given one.
  std::uint32_t NumberOf(std::string_view id) const;

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t number = 0;
    bool used = false;
  };
  static constexpr std::uint32_t kByBytes = UINT32_MAX;  // a number kept by the ID's bytes
  static std::uint64_t Hash(std::string_view id);
  // The slot of `hash`, or null.
  const Slot* SlotOf(std::uint64_t hash) const;

  std::vector<std::uint64_t> hashes_;  // in the first reading
  std::vector<Slot> slots_;            // a power of two, at most 3/4 in use
  std::unordered_map<std::string, std::uint32_t> by_bytes_;
};

}  // namespace quill
