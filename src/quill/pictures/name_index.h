#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Names numbered in the order they were first added (0, 1, 2, ...), found
// again by their bytes through an open-addressing hash index: one probe of
// a few bytes per lookup, nothing allocated but when a name is new.
class NameIndex {
 public:
  static constexpr std::uint32_t kNotFound = UINT32_MAX;

  NameIndex();

  // The number of `name`, or kNotFound.
  std::uint32_t Find(std::string_view name) const;
  // Adds `name`, which Find does not know, and returns its number.
  std::uint32_t Add(std::string_view name);

  const std::string& NameOf(std::uint32_t number) const { return names_[number]; }
  std::size_t size() const { return names_.size(); }

  // The hash the index finds names by, every bit of it mixed from every
  // byte: for other tables of names that must be found again.
  static std::uint64_t Hash(std::string_view name);

 private:
  struct Slot {
    std::uint32_t number = kNotFound;
    std::uint32_t hash = 0;
  };

  void Grow();

  std::deque<std::string> names_;        // a deque keeps each name in place
  std::vector<std::string_view> views_;  // of names_, side by side for lookups
  std::vector<Slot> slots_;              // a power of two, at most half of them in use
};

}  // namespace quill
