/*
 * Tests how repeated ids are found in two readings, and how a media is looked up by its id. Both
 * types are filled first, closed with EndFirstReading or EndAdding, and asked for answers after
 * that. EndAdding also returns the hashes that were added more than once, which the tests compare
 * with hashes they compute themselves.
 */
#include "quill/packages/id_hashes.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Rows are counted from 2 here, so m2 at index 1 is row 3, and its repeats at indexes 3 and 6
    // both give 3. A 0 means that the row repeats no earlier one.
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
  // Starts past media-0, whose two entries differ in deployment and day. The odd numbers were
  // never added, so they must not be found.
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

// Enough media for the sort to share its work among threads: each found,
// and each hash given twice, and only those, given apart.
TEST(MediaIndexTest, FindsEachOfManyMediaAndTheHashesGivenTwice) {
  MediaIndex index;
  const std::uint32_t count = 1U << 18;
  for (std::uint32_t i = 0; i < count; ++i) {
    index.Add("media-" + std::to_string(i), i % 500, static_cast<std::int32_t>(i));
  }
  std::vector<std::uint64_t> twice;
  for (std::uint32_t i = 0; i < count; i += 40000) {
    index.Add("media-" + std::to_string(i), 0, 0);
    twice.push_back(MediaIndex::Hash("media-" + std::to_string(i)));
  }
  // EndAdding gives the hashes in ascending order, not in the order of adding.
  std::sort(twice.begin(), twice.end());
  EXPECT_EQ(index.EndAdding(), twice);
  for (std::uint32_t i = 1; i < count; i += 7) {
    if (i % 40000 == 0) continue;  // either of its two media
    const MediaIndex::Media* media = index.Find("media-" + std::to_string(i));
    ASSERT_NE(media, nullptr) << i;
    EXPECT_EQ(media->day, static_cast<std::int32_t>(i));
  }
  EXPECT_EQ(index.Find("media-" + std::to_string(count)), nullptr);
}

TEST(MediaIndexTest, FindsNothingWithoutMedia) {
  MediaIndex index;
  EXPECT_TRUE(index.EndAdding().empty());
  EXPECT_EQ(index.Find("m1"), nullptr);
}

}  // namespace
}  // namespace quill
