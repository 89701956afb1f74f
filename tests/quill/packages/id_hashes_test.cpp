#include "quill/packages/id_hashes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

TEST(RepeatedIdsTest, FindsEachIdGivenAgainWithTheRowThatGaveItFirst) {
  const std::vector<std::string> ids = {"m1", "m2", "m3", "m2", "", "m4", "m2", ""};
  RepeatedIds repeated;
  for (const std::string& id : ids) repeated.Add(id);
  repeated.EndFirstReading();
  EXPECT_TRUE(repeated.SharesHash("m2"));
  EXPECT_FALSE(repeated.SharesHash("m1"));
  std::vector<std::uint64_t> first_rows;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    first_rows.push_back(repeated.FirstRowOf(ids[i], i + 2));
  }
  EXPECT_EQ(first_rows, (std::vector<std::uint64_t>{0, 0, 0, 3, 0, 0, 3, 6}));
}

TEST(ObservedMediaTest, GivesEachNamedMediaItsNumber) {
  ObservedMedia media;
  EXPECT_TRUE(media.empty());
  for (const char* id : {"m3", "m1", "m3", "m9"}) media.Add(id);
  media.EndAdding();
  EXPECT_FALSE(media.empty());
  // m2 is named by no observation; m9 by one, but it is no media; m1's
  // hash is taken to be shared, so it is kept by its bytes.
  media.SetNumber("m1", 7, true);
  media.SetNumber("m2", 8, false);
  media.SetNumber("m3", 9, false);
  EXPECT_EQ(media.NumberOf("m1"), 7U);
  EXPECT_EQ(media.NumberOf("m3"), 9U);
  EXPECT_EQ(media.NumberOf("m2"), 0U);
  EXPECT_EQ(media.NumberOf("m9"), 0U);
  EXPECT_EQ(media.NumberOf("m5"), 0U);
}

TEST(ObservedMediaTest, FindsManyMedia) {
  ObservedMedia media;
  const std::uint32_t count = 100000;
  for (std::uint32_t i = 0; i < count; i += 2) media.Add("media-" + std::to_string(i));
  media.EndAdding();
  for (std::uint32_t i = 0; i < count; ++i)
    media.SetNumber("media-" + std::to_string(i), i + 1, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    ASSERT_EQ(media.NumberOf("media-" + std::to_string(i)), i % 2 == 0 ? i + 1 : 0U) << i;
  }
}

}  // namespace
}  // namespace quill
