#include "quill/pictures/catalogue_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

struct ControlCase {
  std::string name;
  std::size_t found;  // npos: none
};

// Names are looked at eight bytes at a time, then byte by byte: each limit
// of a control character (below 0x20, and 0x7F, DEL) is met both in a word
// and in the bytes after the last whole word.
TEST(FindControlCharacterTest, FindsEveryByteBelowABlankAndDelInWordsAndTail) {
  constexpr auto kNone = std::string::npos;
  const std::vector<ControlCase> cases = {
      {"North gate", kNone},
      {"~ !~ !~ !~ !", kNone},  // 0x7E and 0x20: the limits, not past them
      {"Vall\xC3\xA9"
       "e \xFF\x80",
       kNone},  // bytes of UTF-8 and above 0x7F
      {"\x7F"
       "orth gate",
       0},  // DEL in the first word
      {"North g\x7F"
       "te",
       7},                              // DEL at the end of the first word
      {"North ga\x7F", 8},              // DEL in the tail
      {"North gate, camera \x7F", 19},  // DEL in the tail after two words
      {"\x1F"
       "orth gate",
       0},                                  // 0x1F in a word
      {"North ga\x1F", 8},                  // 0x1F in the tail
      {std::string("North\0gate", 10), 5},  // NUL
      {"Nor\tth\r\n", 3},                   // the first of several
      {"\x7F", 0},
      {"", kNone},
  };
  for (const ControlCase& test : cases) {
    EXPECT_EQ(FindControlCharacter(test.name), test.found) << "'" << test.name << "'";
  }
}

TEST(FindControlCharacterTest, MasksDelInMessagesAsItRefusesIt) {
  EXPECT_EQ(DescribeControlCharacter("Gate\x7F"
                                     "B",
                                     4),
            "the name 'Gate?B' holds a control character (0x7F)");
}

}  // namespace
}  // namespace quill
