#include "quill/system/file_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scratch_folder.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class FileWriterTest : public ::testing::Test {
 protected:
  std::string Read(const fs::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  e2e::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
};

// Pieces of every size, from one byte to several blocks, written through
// the blocks handed on: the file holds them all, in order.
TEST_F(FileWriterTest, WritesEveryPieceInOrderThroughManyBlocks) {
  const fs::path path = folder_ / "table.csv";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  FileWriter writer(file);
  std::string expected;
  for (std::size_t round = 0; round < 40; ++round) {
    const std::size_t size = round % 5 == 4 ? (std::size_t{5} << 20) / 2 : 1 + round * 7919;
    const std::string piece(size, static_cast<char>('a' + round % 26));
    ASSERT_EQ(writer.Write(piece), 0);
    expected += piece;
  }
  ASSERT_EQ(writer.Finish(), 0);
  EXPECT_FALSE(writer.open());
  EXPECT_EQ(Read(path), expected);
}

// A file given up part way, blocks still on their way, closes without
// waiting for anything more.
TEST_F(FileWriterTest, IsGivenUpWhileBlocksAreOnTheirWay) {
  std::FILE* file = std::fopen((folder_ / "table.csv").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  FileWriter writer(file);
  for (int block = 0; block < 8; ++block) ASSERT_EQ(writer.Write(std::string(1U << 20, 'x')), 0);
  writer.Abandon();
  EXPECT_FALSE(writer.open());
}

#ifdef __linux__
// A block that the system refuses, written while the next is filled, fails
// the writing: a later Write or the Finish gives its errno, and nothing
// after it is written.
TEST_F(FileWriterTest, GivesTheFailureOfABlockWrittenMeanwhile) {
  std::FILE* file = std::fopen("/dev/full", "wb");
  ASSERT_NE(file, nullptr);
  FileWriter writer(file);
  int error = 0;
  for (int block = 0; block < 6 && error == 0; ++block) {
    error = writer.Write(std::string(1U << 20, 'x'));
  }
  if (error == 0) error = writer.Finish();
  EXPECT_EQ(error, ENOSPC);
}
#endif

}  // namespace
}  // namespace quill
