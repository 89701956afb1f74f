/*
 * Checks how a folder and a file name become one path, including folders that already end in a
 * separator.
 */
#include "base/named_file.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(PathInFolder, JoinsAFolderAndANameWithOneSlash) {
  EXPECT_EQ(PathInFolder("", "DateList.txt"), "DateList.txt");
  EXPECT_EQ(PathInFolder(".", "DateList.txt"), "./DateList.txt");
  EXPECT_EQ(PathInFolder("survey 2019", "AllPictures.txt"), "survey 2019/AllPictures.txt");
  EXPECT_EQ(PathInFolder("survey/", "AllPictures.txt"), "survey/AllPictures.txt");
  EXPECT_EQ(PathInFolder("/", "media.csv"), "/media.csv");
#ifdef _WIN32
  EXPECT_EQ(PathInFolder("D:\\Survey\\", "media.csv"), "D:\\Survey\\media.csv");
  EXPECT_EQ(PathInFolder("D:", "media.csv"), "D:media.csv");
#else
  // Outside Windows a backslash is an ordinary character of a name, so the slash is still added.
  EXPECT_EQ(PathInFolder("odd\\", "media.csv"), "odd\\/media.csv");
#endif
}

}  // namespace
}  // namespace quill
