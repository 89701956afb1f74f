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

TEST(MediaIndexTest, FindsEachMediaWithItsDeploymentAndDay) {
  MediaIndex index;
  const std::uint32_t count = 100000;
  for (std::uint32_t i = 0; i < count; i += 2) {
    index.Add("media-" + std::to_string(i), i % 7, static_cast<std::int32_t>(i));
  }
  index.Add("media-0", 9, 9);  // given again
  EXPECT_EQ(index.EndAdding(), std::vector<std::uint64_t>{MediaIndex::Hash("media-0")});
  for (std::uint32_t i = 2; i < count; ++i) {
    const MediaIndex::Media* media = index.Find("media-" + std::to_string(i));
    if (i % 2 == 1) {
      ASSERT_EQ(media, nullptr) << i;
      continue;
    }
    ASSERT_NE(media, nullptr) << i;
    EXPECT_EQ(media->deployment, i % 7);
    EXPECT_EQ(media->day, static_cast<std::int32_t>(i));
  }
  EXPECT_NE(index.Find("media-0"), nullptr);
}

TEST(MediaIndexTest, FindsNothingWithoutMedia) {
  MediaIndex index;
  EXPECT_TRUE(index.EndAdding().empty());
  EXPECT_EQ(index.Find("m1"), nullptr);
}

}  // namespace
}  // namespace quill
