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
  friend bool operator==(const LocationName& a, const LocationName& b) {
    return std::memcmp(a.bytes.data(), b.bytes.data(), kNameWidth) == 0;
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
