/*
 * Checks the exact bytes of the console dialogue, from the banner to the closing messages, and how
 * much input the wait for Enter takes. A test builds a console in memory from the text a user
 * would type, calls a dialogue function on it and compares what has gathered in its output, CR LF
 * included. Output adds up over the calls on one console, so a block that is to be compared alone
 * gets a fresh one.
 */
#include "run/console_dialogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "base/fatal_error.h"
#include "run/item_line.h"
#include "support/memory_console.h"
#include "support/program_text.h"

namespace quill {
namespace {

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// Each line the dialogue writes, with its length before CR LF.
struct ExpectedLine {
  std::string text;
  std::size_t length;
};

// The length is counted by hand and guards the expected text itself: a wrong number of blanks or a
// lost trailing blank is reported with its line. The comparison of the whole output then also
// catches surplus or missing lines.
void ExpectLines(const std::string& output, const std::vector<ExpectedLine>& lines) {
  std::string expected;
  for (const ExpectedLine& line : lines) {
    EXPECT_EQ(line.text.size(), line.length) << '"' << line.text << '"';
    expected += line.text + "\r\n";
  }
  EXPECT_EQ(output, expected);
}

TEST(ConsoleDialogue, Banner) {
  test_support::MemoryConsole console;
  ShowBanner(console);
  ExpectLines(console.output,
              {{"Program Quillanderby, Version 1.5, March 6, 2017    ", 52}, {"", 0}});
}

// A number is set to the right in 12 columns after two blanks: 5 has 13 blanks before it (2 + 11)
// and 123 has 11 (2 + 9). The line lengths therefore stay 35 and 62 for every value.
TEST(ConsoleDialogue, SurveyCounts) {
  test_support::MemoryConsole console;
  ShowSurveyCounts(console, 5, 123, 7);
  ExpectLines(console.output,
              {{" There are" + Blanks(13) + "5" + Blanks(2) + "locations", 35},
               {" Number of pictures =" + Blanks(11) + "123", 35},
               {" The maximum number of pictures at a location is" + Blanks(13) + "7", 62},
               {"", 0}});

  test_support::MemoryConsole empty_catalogue;
  ShowSurveyCounts(empty_catalogue, 0, 0, 1);
  ExpectLines(empty_catalogue.output,
              {{" There are" + Blanks(13) + "0" + Blanks(2) + "locations", 35},
               {" Number of pictures =" + Blanks(13) + "0", 35},
               {" The maximum number of pictures at a location is" + Blanks(13) + "1", 62},
               {"", 0}});

  // The longest 32-bit number, -2147483648 with its 11 characters, still fits the field and leaves
  // 3 blanks before it.
  test_support::MemoryConsole widest;
  ShowSurveyCounts(widest, std::numeric_limits<std::int32_t>::max(), -1,
                   std::numeric_limits<std::int32_t>::min());
  ExpectLines(widest.output,
              {{" There are" + Blanks(4) + "2147483647" + Blanks(2) + "locations", 35},
               {" Number of pictures =" + Blanks(12) + "-1", 35},
               {" The maximum number of pictures at a location is" + Blanks(3) + "-2147483648", 62},
               {"", 0}});
}

TEST(ConsoleDialogue, QuestionRuleAndRetry) {
  // 1 lies just below the range, so one retry line follows; the question and its rule are not
  // written a second time.
  test_support::MemoryConsole console("1\n8\n");
  EXPECT_EQ(AskGapThreshold(console), 8);
  ExpectLines(console.output,
              {{"  Enter the number of days between pictures to create new start-stop dates", 74},
               {"  The number of days must be 1 < days < 31", 42},
               {" The number of days between pictures must be 1 < days < 31 ... Try again", 72}});
}

TEST(ConsoleDialogue, SuccessAndMissingCatalogue) {
  test_support::MemoryConsole success;
  ReportSuccess(success);
  ExpectLines(success.output,
              {{" SUCCESS: DateList.txt created ... press Enter to termniate", 59}});

  test_support::MemoryConsole missing;
  ReportCatalogueMissing(missing);
  ExpectLines(missing.output,
              {{"  AllPictures.txt was not found in this folder ... TEMINATING", 61},
               {"  FAILED ... press Enter to termniate", 37}});
}

TEST(ConsoleDialogue, SharedLineTextsMatch) {
  // The texts the whole-run tests compare with are these same lines.
  test_support::MemoryConsole console("7\n");
  ShowBanner(console);
  // 7 is accepted at once, so no retry line gets between the question and the success text.
  AskGapThreshold(console);
  ReportSuccess(console);
  ReportCatalogueMissing(console);
  EXPECT_EQ(console.output, test_support::kBanner + test_support::kQuestion +
                                test_support::kSuccess + test_support::kMissing);
  test_support::MemoryConsole counts;
  ShowSurveyCounts(counts, 5, 123, 7);
  EXPECT_EQ(counts.output, test_support::Counts(5, 123, 7));
}

// One blank goes before each item. Text stands as it is, and a number fills 12 columns: -42 has 9
// blanks before it in its field and 7 has 11. Without items the line is empty and even the leading
// blank is left out.
TEST(ItemLine, Layout) {
  EXPECT_EQ(ComposeItemLine({}), "");
  EXPECT_EQ(ComposeItemLine({"text"}), " text");
  EXPECT_EQ(ComposeItemLine({"a", " b", "c "}), " a bc ");
  EXPECT_EQ(ComposeItemLine({0}), " " + Blanks(11) + "0");
  EXPECT_EQ(ComposeItemLine({-42, 7}), " " + Blanks(9) + "-42 " + Blanks(11) + "7");
  EXPECT_EQ(ComposeItemLine({"n=", 3, "."}), " n= " + Blanks(11) + "3 .");
}

// A last line without a line feed counts too, and the wait itself writes nothing.
TEST(WaitForEnter, AnyLineEndsTheWait) {
  for (const char* input : {"\n", "\r\n", "some text 7\n", "last line without a line feed", " "}) {
    SCOPED_TRACE(input);
    test_support::MemoryConsole console(input);
    EXPECT_NO_THROW(WaitForEnter(console));
    EXPECT_EQ(console.output, "");
  }
}

TEST(WaitForEnter, ReadsOneLineOnly) {
  test_support::MemoryConsole console("first\nsecond\n");
  WaitForEnter(console);
  std::string next;
  ASSERT_TRUE(console.ReadLine(next));
  EXPECT_EQ(next, "second");
}

TEST(WaitForEnter, EndOfInputIsFatal) {
  // Empty input holds no line at all, unlike a lone line feed, which is one empty line and ends
  // the wait.
  test_support::MemoryConsole console("");
  EXPECT_THROW(WaitForEnter(console), FatalError);
}

TEST(WaitForEnter, NothingLeftFromTheAnswerEndsTheWait) {
  // The rest of the answer's line is discarded; the wait needs a new line.
  test_support::MemoryConsole console("7 and 8\n");
  EXPECT_EQ(AskGapThreshold(console), 7);
  EXPECT_THROW(WaitForEnter(console), FatalError);
}

}  // namespace
}  // namespace quill
