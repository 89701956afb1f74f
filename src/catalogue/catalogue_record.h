#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "catalogue/catalogue_format.h"

namespace quill {

// One of the two name fields of a catalogue line, the location's or the
// picture's: exactly kNameWidth raw bytes, blanks included. Two location
// names are the same location only when every byte is equal.
struct NameField {
  std::array<char, kNameWidth> bytes{};

  static NameField Blank() {
    NameField name;
    name.bytes.fill(' ');
    return name;
  }
  // The 25 bytes at `from` into `to`, in stores of 16, 8 and 1 bytes that
  // do not overlap. A name is often compared right after it was copied,
  // and a load that lies within one store of the copy is served from it at
  // once, while one that spans two stores (as after a copy in two
  // overlapping 16-byte halves) waits until both have reached the cache.
  static void CopyInPieces(const char* from, char* to) {
    std::memcpy(to, from, 16);
    std::memcpy(to + 16, from + 16, 8);
    to[24] = from[24];
  }
  void CopyFrom(const NameField& other) { CopyInPieces(other.bytes.data(), bytes.data()); }

  // Compared as three 8-byte words and the last byte, each load within one
  // store of a copy made by CopyInPieces.
  friend bool operator==(const NameField& a, const NameField& b) {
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
  NameField name = NameField::Blank();     // the location's
  NameField picture = NameField::Blank();  // the picture's (read, not used)
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
};

}  // namespace quill
