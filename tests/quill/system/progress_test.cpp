/*
 * Checks the progress line in two ways: as the bytes that Progress writes to a temporary stream,
 * and as the text that DescribeProgress makes from given counts and times. The stream is no
 * terminal, so each test says by a flag whether to treat it as one, and an interval of zero or of
 * an hour takes the clock out of the result.
 */
#include "quill/system/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace quill {
namespace {

std::string Written(std::FILE* stream) {
  // A stream open for both must be repositioned between writing and reading.
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(ProgressTest, RedrawsOneLineOnATerminalAndClearsIt) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  {
    Progress progress(stream, true, std::chrono::milliseconds(0), "reading media.csv", "rows",
                      2000000);
    for (std::uint64_t row = 1234567; row <= 1500000; ++row) progress.Update(row);
  }
  const std::string text = Written(stream);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  // 1,234,567 of 2,000,000 is 61.7%, shown rounded down.
  EXPECT_EQ(text.rfind("\rquill: reading media.csv: 1,234,567 of 2,000,000 rows (61%)\x1b[K", 0),
            0U)
      << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);  // one line, redrawn in place
  EXPECT_EQ(text.substr(text.size() - 4), "\r\x1b[K");
  std::fclose(stream);
}

TEST(ProgressTest, ShowsTheRateAndTheTimeLeftOnceTheWorkHasRunAWhile) {
  using std::chrono::milliseconds;
  struct Case {
    std::uint64_t done;
    std::uint64_t total;
    milliseconds elapsed;
    const char* line;
  };
  // 1,000 files in 2 s are 500 a second, and the 19,000 left take 38 s. With no total, nothing
  // done or only 100 ms gone, no rate is shown; with all done, no time left.
  for (const Case& shown : {
           Case{1234567, 0, milliseconds(90000), "reading: 1,234,567 files"},
           Case{1234, 20000, milliseconds(100), "reading: 1,234 of 20,000 files (6%)"},
           Case{0, 20000, milliseconds(5000), "reading: 0 of 20,000 files (0%)"},
           Case{1000, 20000, milliseconds(2000),
                "reading: 1,000 of 20,000 files (5%), 500 files/s, 0:38 left"},
           Case{3000, 100000000, milliseconds(1000),
                "reading: 3,000 of 100,000,000 files (0%), 3,000 files/s, 9:15:32 left"},
           Case{20000, 20000, milliseconds(8000),
                "reading: 20,000 of 20,000 files (100%), 2,500 files/s"},
       }) {
    EXPECT_EQ(DescribeProgress("reading", "files", shown.done, shown.total, shown.elapsed),
              shown.line);
  }
}

TEST(ProgressTest, WritesNothingWhereNoOneWatches) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  {
    Progress elsewhere(stream, false, std::chrono::milliseconds(0), "reading", "rows", 0);
    for (std::uint64_t row = 1; row <= 100000; ++row) elsewhere.Update(row);
    // The hour never passes, so no line is drawn, and the destructor must then clear nothing.
    Progress quick(stream, true, std::chrono::hours(1), "reading", "rows", 0);
    for (std::uint64_t row = 1; row <= 100000; ++row) quick.Update(row);
  }
  EXPECT_EQ(Written(stream), "");
  std::fclose(stream);
}

}  // namespace
}  // namespace quill
