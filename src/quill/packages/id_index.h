#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quill {

// IDs of a table, each with a 32-bit value beside it, found again by their
// bytes. The IDs lie one after another in blocks, each after its value and
// its length; an open-addressing index of 8-byte slots holds where each
// lies and 16 bits of its hash. An ID costs its own bytes and some 17
// more: an index of the media that a million observations name fits in a
// few dozen megabytes.
class IdIndex {
 public:
  IdIndex();

  // The value of `id`, or null when the index does not hold it. Valid
  // until the next Insert.
  std::uint32_t* Find(std::string_view id);
  // Adds `id` with `value` unless the index holds it already.
  void Insert(std::string_view id, std::uint32_t value);
  std::size_t size() const { return size_; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  // The entry at `slot`: its ID and where its value lies.
  struct Entry {
    std::string_view id;
    char* value;
  };
  Entry EntryAt(std::uint64_t slot) const;
  std::uint64_t Store(std::string_view id, std::uint32_t value);
  void Grow();

  using Block = std::unique_ptr<char[]>;  // NOLINT(modernize-avoid-c-arrays)
  std::vector<Block> blocks_;
  std::size_t used_ = 0;              // of the last block
  std::size_t capacity_ = 0;          // of the last block
  std::vector<std::uint64_t> slots_;  // a power of two, at most three quarters in use
  std::size_t size_ = 0;
};

// Finds the IDs that a table gives more than once, in two readings of it,
// without keeping every ID: the first reading keeps a 64-bit hash of each
// (8 bytes an ID); only the IDs whose hash comes more than once are kept
// in the second, by their bytes, and told apart exactly.
class RepeatedIds {
 public:
  // Room for about `ids` hashes, so that the first reading need not grow.
  void Reserve(std::size_t ids) { hashes_.reserve(ids); }
  // In the first reading, each ID in turn.
  void Add(std::string_view id);
  // After the first reading: keeps only the hashes that came more than once.
  void EndFirstReading();
  // In the second reading, each ID in the same order with its row: the
  // row that gave the ID first, when this row gives it again; 0 otherwise.
  std::uint64_t FirstRowOf(std::string_view id, std::uint64_t row);

 private:
  std::vector<std::uint64_t> hashes_;
  std::unordered_map<std::string, std::uint64_t> first_rows_;
};

}  // namespace quill
