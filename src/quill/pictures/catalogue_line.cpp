#include "quill/pictures/catalogue_line.h"

#include <array>
#include <cstring>

#include "quill/pictures/catalogue_names.h"

namespace quill {
namespace {

constexpr std::size_t kPictureColumn = kNameWidth + 1;
constexpr std::size_t kDateColumn = kPictureColumn + kNameWidth + 1;
constexpr std::size_t kTimeColumn = kDateColumn + 11;
constexpr std::size_t kLongestLine = kTimeColumn + 8 + 2;

// "00" to "99".
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    const auto at = 2 * static_cast<std::size_t>(i);
    pairs[at] = static_cast<char>('0' + i / 10);
    pairs[at + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void PutPair(char* at, int value) {
  std::memcpy(at, kPairs.data() + 2 * static_cast<std::size_t>(value), 2);
}

}  // namespace

void AppendCatalogueLine(std::string& out, std::string_view location, std::string_view picture,
                         PictureDate date) {
  std::array<char, kLongestLine> line;  // every byte is written before it is used
  std::memset(line.data(), ' ', kDateColumn);
  CopyName(line.data(), location);
  CopyName(line.data() + kPictureColumn, picture);
  char* at = line.data() + kDateColumn;
  PutPair(at, date.year() / 100);
  PutPair(at + 2, date.year() % 100);
  at[4] = '-';
  PutPair(at + 5, date.month());
  at[7] = '-';
  PutPair(at + 8, date.day());
  at += 10;
  if (date.has_time()) {
    at[0] = ' ';
    PutPair(at + 1, date.hour());
    at[3] = ':';
    PutPair(at + 4, date.minute());
    at[6] = ':';
    PutPair(at + 7, date.second());
    at += 9;
  }
  at[0] = '\r';
  at[1] = '\n';
  out.append(line.data(), static_cast<std::size_t>(at + 2 - line.data()));
}

}  // namespace quill
