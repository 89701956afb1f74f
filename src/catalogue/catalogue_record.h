#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace quill {

inline constexpr int kNameWidth = 25;

// A location name or picture field: exactly 25 raw bytes, blanks included.
// Two names are the same location only when every byte is equal.
struct LocationName {
  std::array<char, kNameWidth> bytes{};

  static LocationName Blank() {
    LocationName name;
    name.bytes.fill(' ');
    return name;
  }
  // Compared as three 8-byte words and the last byte, none overlapping: a
  // name is often compared right after it was copied from a line, and loads
  // that each lie within one of the copy's stores are served from them at once.
  friend bool operator==(const LocationName& a, const LocationName& b) {
    const char* x = a.bytes.data();
    const char* y = b.bytes.data();
    const bool words_equal = ((WordAt(x) ^ WordAt(y)) | (WordAt(x + 8) ^ WordAt(y + 8)) |
                              (WordAt(x + 16) ^ WordAt(y + 16))) == 0;
    // Both tests are made, and combined without a branch between them.
    return (static_cast<unsigned>(words_equal) & static_cast<unsigned>(x[24] == y[24])) != 0;
  }

 private:
  static std::uint64_t WordAt(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
};

// One catalogue line as the reader delivers it.
struct CatalogueRecord {
  LocationName name = LocationName::Blank();
  LocationName picture = LocationName::Blank();
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
};

}  // namespace quill
