#pragma once

#include <array>
#include <cstring>
#include <string>

namespace quill {

// Dates and times as ISO 8601 writes them, every field zero-padded:
// yyyy-mm-dd and hh:mm:ss. The one place they are formatted, for the
// catalogue that quill writes, the dates of its tables and charts, and the
// dates that messages about a date list show.
namespace iso_date_internal {

// "00" to "99".
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    const auto at = 2 * static_cast<std::size_t>(i);
    pairs[at] = static_cast<char>('0' + i / 10);
    pairs[at + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes `value`, 0 to 99, as two digits at `at`.
inline void PutDigitPair(char* at, int value) {
  std::memcpy(at, kDigitPairs.data() + 2 * static_cast<std::size_t>(value), 2);
}

}  // namespace iso_date_internal

inline constexpr std::size_t kIsoDateLength = 10;
inline constexpr std::size_t kIsoTimeLength = 8;

// Writes yyyy-mm-dd at `at` and returns the byte after it: a year from 0
// to 9999, a month and a day from 0 to 99. Inline and table-driven, since
// quill writes one for every picture of a catalogue.
inline char* PutIsoDate(char* at, int year, int month, int day) {
  using iso_date_internal::PutDigitPair;
  PutDigitPair(at, year / 100);
  PutDigitPair(at + 2, year % 100);
  at[4] = '-';
  PutDigitPair(at + 5, month);
  at[7] = '-';
  PutDigitPair(at + 8, day);
  return at + kIsoDateLength;
}

// Writes hh:mm:ss at `at` and returns the byte after it; each field 0 to 99.
inline char* PutIsoTime(char* at, int hour, int minute, int second) {
  using iso_date_internal::PutDigitPair;
  PutDigitPair(at, hour);
  at[2] = ':';
  PutDigitPair(at + 3, minute);
  at[5] = ':';
  PutDigitPair(at + 6, second);
  return at + kIsoTimeLength;
}

// Appends yyyy-mm-dd to `text`. A field outside the ranges of PutIsoDate,
// as a damaged date list may hold (a year of -1, a month of -5), is
// written as its number with its sign, so that a message shows what is
// there.
void AppendIsoDate(int year, int month, int day, std::string& text);
std::string IsoDate(int year, int month, int day);

}  // namespace quill
