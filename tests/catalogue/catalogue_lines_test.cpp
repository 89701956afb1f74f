/*
 * Checks how a stream of bytes is cut into lines, whatever the size of the reads that deliver it.
 * A source in memory hands out the content in chunks, CatalogueLines turns them into lines, and
 * the helpers copy each line into a string so that whole lists can be compared. The tests vary
 * where a line end falls against the block, how long a line is, and how a pass ends: at the end of
 * the file or by a throw from the callback, with or without a restart after it.
 */
#include "catalogue/catalogue_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/memory_catalogue_source.h"
#include "support/reference_catalogue.h"

namespace quill {
namespace {

using test_support::MemoryCatalogueSource;

std::vector<std::string> TakeAll(CatalogueLines& lines) {
  std::vector<std::string> taken;
  // The line is a view, so it is copied before the callback returns.
  lines.TakeEveryLine([&](std::string_view line) { taken.emplace_back(line); });
  return taken;
}

std::vector<std::string> TakeAll(const std::string& content, std::size_t chunk) {
  MemoryCatalogueSource source(content, chunk);
  CatalogueLines lines(source);
  std::vector<std::string> taken = TakeAll(lines);
  // A second pass without a restart must find nothing, so each caller of this helper checks the
  // end of the file as well.
  EXPECT_EQ(TakeAll(lines), std::vector<std::string>{}) << "a line after the end of the file";
  return taken;
}

// Takes lines up to and including the `count`-th and stops there by
// throwing, as a pass does that meets a field it cannot read.
std::vector<std::string> TakeFirst(CatalogueLines& lines, std::size_t count) {
  // A local type, so that the catch below swallows this stop alone and lets a real failure
  // through.
  struct Stop {};
  std::vector<std::string> taken;
  try {
    lines.TakeEveryLine([&](std::string_view line) {
      taken.emplace_back(line);
      if (taken.size() == count) throw Stop{};
    });
  } catch (const Stop&) {
  }
  return taken;
}

constexpr std::size_t kChunks[] = {1, 2, 3, 4096, 0};

// Only a line feed ends a line, and a single carriage return just before it is dropped with it, so
// a, CR, CR, LF still keeps one carriage return. Text after the last line feed is a line as it
// stands, its carriage return included, but an empty rest is no line.
TEST(CatalogueLines, LineEnds) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r", {"a", "b\r"}},
      {"a\rb\n", {"a\rb"}},
      {"a\r\r\n", {"a\r"}},
      {"a\rb\rc\r", {"a\rb\rc\r"}},
      {"\r", {"\r"}},
      {"\n", {""}},
      {"\r\n", {""}},
      {"\n\n\r\n", {"", "", ""}},
      {"a\n\n", {"a", ""}},
      {"\xEF\xBB\xBF"
       "a\n",
       {"\xEF\xBB\xBF"
        "a"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : kChunks) {
      SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) << ", chunk " << chunk);
      EXPECT_EQ(TakeAll(c.content, chunk), c.lines);
    }
  }
}

TEST(CatalogueLines, CarriageReturnAndLineFeedAroundTheBlockEnd) {
  // The first read fills one block; the line end falls just before, across
  // and just after its last byte.
  for (std::size_t length = CatalogueLines::kBlockSize - 3;
       length <= CatalogueLines::kBlockSize + 1; ++length) {
    SCOPED_TRACE(::testing::Message() << "first line of " << length << " bytes");
    const std::string first(length, 'x');
    // At a length of kBlockSize - 2 the CR LF fills the block exactly; at kBlockSize - 1 the
    // carriage return is the block's last byte and the line feed opens the next, so the two must
    // be matched across reads.
    const std::vector<std::string> taken = TakeAll(first + "\r\nnext\r\n", 0);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], first);
    EXPECT_EQ(taken[1], "next");
  }
}

TEST(CatalogueLines, LineLongerThanTheBuffer) {
  std::string long_line(5 * 1024 * 1024 + 17, ' ');
  // The running alphabet makes a lost, doubled or shifted piece show, which equal bytes would
  // hide.
  for (std::size_t i = 0; i < long_line.size(); ++i) long_line[i] = static_cast<char>('a' + i % 26);
  const std::string content = "first\n" + long_line + "\r\nafter";
  for (const std::size_t chunk : {std::size_t{0}, std::size_t{100000}}) {
    SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
    MemoryCatalogueSource source(content, chunk);
    CatalogueLines lines(source);
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<std::string> taken = TakeAll(lines);
      ASSERT_EQ(taken.size(), 3u);
      EXPECT_EQ(taken[0], "first");
      // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing megabytes.
      EXPECT_TRUE(taken[1] == long_line) << "the long line comes back changed";
      EXPECT_EQ(taken[2], "after");
      lines.Restart();
    }
  }
}

TEST(CatalogueLines, ManyLinesAcrossBlocks) {
  std::mt19937 random(20170306);
  std::string content;
  while (content.size() < 3 * CatalogueLines::kBlockSize + 1000) {
    const auto length = std::uniform_int_distribution<std::size_t>(0, 300)(random);
    for (std::size_t i = 0; i < length; ++i) {
      // Any byte but the line feed, carriage returns more often than chance.
      const int pick = std::uniform_int_distribution<int>(0, 299)(random);
      // Picks below 20 give a carriage return. A pick of 265 would give 10, the line feed, and
      // becomes 11 instead, so that lines end only where the statement after this loop ends them.
      content += pick < 20 ? '\r' : static_cast<char>(pick % 255 == 10 ? 11 : pick % 255);
    }
    content += std::uniform_int_distribution<int>(0, 1)(random) != 0 ? "\r\n" : "\n";
  }
  content += "last line without its end";
  const std::vector<std::string_view> plain = test_support::SplitCatalogueLines(content);
  const std::vector<std::string> expected(plain.begin(), plain.end());
  for (const std::size_t chunk : {std::size_t{0}, std::size_t{4096}, std::size_t{65537}}) {
    SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
    EXPECT_TRUE(TakeAll(content, chunk) == expected);
  }
}

// Each read lands at the place in its page of memory that the file's next
// byte has in its page, whatever the unfinished line before it, in reads of
// any size and after a restart: the kernel's copy out of the page cache is
// slowest when the two places differ by a few bytes.
TEST(CatalogueLines, ReadsLandAtTheFilesPlaceInThePage) {
  class PlaceRecordingSource : public MemoryCatalogueSource {
   public:
    using MemoryCatalogueSource::MemoryCatalogueSource;
    std::size_t ReadSome(char* destination, std::size_t capacity) override {
      const std::size_t got = MemoryCatalogueSource::ReadSome(destination, capacity);
      if (got > 0) {
        const auto address = reinterpret_cast<std::uintptr_t>(destination);
        // The places in the page match when address and offset differ by whole pages. With pages
        // of 4096 bytes, for example, a read at offset 5000 belongs 904 bytes into a page.
        if ((address - offset) % CatalogueLines::kPageSize != 0) ++misplaced;
        ++reads;
      }
      offset += got;
      return got;
    }
    void Rewind() override {
      MemoryCatalogueSource::Rewind();
      offset = 0;
    }
    std::size_t offset = 0;
    int reads = 0;
    int misplaced = 0;
  };
  std::string content;
  for (int i = 0; content.size() < 3 * CatalogueLines::kBlockSize; ++i) {
    // Lines of 0 to 96 letters, so that the unfinished piece before a read has varied lengths.
    content += std::string(static_cast<std::size_t>(i % 97), 'n') + "\n";
  }
  for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{65537}}) {
    SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
    PlaceRecordingSource source(content, chunk);
    CatalogueLines lines(source);
    const std::size_t taken = TakeAll(lines).size();
    lines.Restart();
    EXPECT_EQ(TakeAll(lines).size(), taken);
    EXPECT_GT(source.reads, 4);
    EXPECT_EQ(source.misplaced, 0);
  }
}

TEST(CatalogueLines, StoppedByAThrowKeepsItsPlace) {
  // The line the throw came from ends inside the first block, at its end
  // and in the block read after it.
  const std::string long_line(CatalogueLines::kBlockSize, 'x');
  for (const std::size_t chunk : kChunks) {
    SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
    const std::string content = "one\ntwo\r\n" + long_line + "\nlast";
    MemoryCatalogueSource source(content, chunk);
    CatalogueLines lines(source);
    EXPECT_EQ(TakeFirst(lines, 2), (std::vector<std::string>{"one", "two"}));
    // Goes on with the line after "two": the line whose callback threw counts as taken and does
    // not come back.
    EXPECT_EQ(TakeFirst(lines, 1), std::vector<std::string>{long_line});
    EXPECT_EQ(TakeAll(lines), std::vector<std::string>{"last"});
  }
}

TEST(CatalogueLines, RestartBeginsAgainAtTheFirstLine) {
  const std::string content = "one\ntwo\nthree";
  MemoryCatalogueSource source(content);
  CatalogueLines lines(source);
  ASSERT_EQ(TakeFirst(lines, 2), (std::vector<std::string>{"one", "two"}));
  // Only two of the three lines are taken here, so the restart must also drop what was read ahead.
  lines.Restart();
  EXPECT_EQ(source.rewinds(), 1);
  EXPECT_EQ(TakeAll(lines), (std::vector<std::string>{"one", "two", "three"}));
  lines.Restart();
  EXPECT_EQ(TakeAll(lines), (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
}  // namespace quill
