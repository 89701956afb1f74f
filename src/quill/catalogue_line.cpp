/*
 * Formats one picture as a line of fixed columns in a local buffer, then appends it to the
 * caller's string.
 */
#include "quill/catalogue_line.h"

#include <array>
#include <cstring>

#include "quill/catalogue_names.h"

namespace quill {
namespace {

constexpr std::size_t kPictureColumn = kNameWidth + 1;
constexpr std::size_t kDateColumn = kPictureColumn + kNameWidth + 1;
constexpr std::size_t kTimeColumn = kDateColumn + 11;
// The 8 is hh:mm:ss, the 2 is CR LF.
constexpr std::size_t kLongestLine = kTimeColumn + 8 + 2;

// Fills from the right, so 7 in two places gives 07.
void PutDigits(char* at, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

void AppendCatalogueLine(std::string& out, std::string_view location, std::string_view picture,
                         PictureDate date) {
  std::array<char, kLongestLine> line{};
  // These blanks pad short names and separate the columns. The copies below check no length, so
  // each name must already fit kNameWidth bytes.
  std::memset(line.data(), ' ', kDateColumn);
  std::memcpy(line.data(), location.data(), location.size());
  std::memcpy(line.data() + kPictureColumn, picture.data(), picture.size());
  char* at = line.data() + kDateColumn;
  PutDigits(at, date.year(), 4);
  at[4] = '-';
  PutDigits(at + 5, date.month(), 2);
  at[7] = '-';
  PutDigits(at + 8, date.day(), 2);
  at += 10;
  if (date.has_time()) {
    at[0] = ' ';
    PutDigits(at + 1, date.hour(), 2);
    at[3] = ':';
    PutDigits(at + 4, date.minute(), 2);
    at[6] = ':';
    PutDigits(at + 7, date.second(), 2);
    at += 9;
  }
  at[0] = '\r';
  at[1] = '\n';
  // A line without a time is 9 bytes shorter, not padded.
  out.append(line.data(), static_cast<std::size_t>(at + 2 - line.data()));
}

}  // namespace quill
