/*
 * Checks the date list byte for byte as the writer leaves it, and what becomes of the file when
 * creating, writing or closing it fails. WriteDateList makes the calls in the order the writer
 * needs: create, then a header and a period block for each location, then close. The output lands
 * in a MemoryFolder, whose files the tests read back and whose limits they set to provoke
 * failures. Long lists are compared with ExpectedList, which composes the same text through the
 * test_support helpers instead of the writer.
 */
#include "datelist/date_list_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "support/memory_folder.h"
#include "support/program_text.h"

namespace quill {
namespace {

// Starts from a blank field and copies at most kNameWidth bytes over it. copy() adds no
// terminator, so the rest of the field stays blank; longer text is cut.
NameField NameOf(std::string_view text) {
  NameField name = NameField::Blank();
  text.copy(name.bytes.data(), std::min<std::size_t>(text.size(), kNameWidth));
  return name;
}

OperatingPeriod Period(std::int32_t start_year, std::int32_t start_month, std::int32_t start_day,
                       std::int32_t stop_year, std::int32_t stop_month, std::int32_t stop_day) {
  return {start_year, start_month, start_day, stop_year, stop_month, stop_day};
}

struct Block {
  NameField name;
  PeriodList list;
};

// Writes the blocks into a fresh "DateList.txt" of `folder` and closes it.
void WriteDateList(test_support::MemoryFolder& folder, const std::vector<Block>& blocks) {
  // The writer is owned here, so if a call below throws, it is destroyed on the way out and the
  // caller finds the folder as the writer left it.
  std::unique_ptr<DateListWriter> writer = CreateDateList(folder);
  for (const Block& block : blocks) {
    writer->WriteLocationHeader(block.name);
    writer->WritePeriodBlock(block.list);
  }
  // Without this call the list would vanish with the writer, as LeavesNoListThatWasNotClosed
  // shows.
  writer->CloseDateList();
}

std::string WrittenList(const std::vector<Block>& blocks) {
  test_support::MemoryFolder folder;
  WriteDateList(folder, blocks);
  return folder.files.at("DateList.txt");
}

TEST(DateListWriter, WritesTheNorthGateBlockByteForByte) {
  Block north_gate{NameOf("North gate"), {}};
  north_gate.list.periods = {Period(2016, 3, 5, 2016, 4, 12), Period(2016, 10, 1, 2016, 11, 23)};
  const std::string written = WrittenList({north_gate});
  EXPECT_EQ(written,
            "North gate                000000 0000000 0000\r\n"
            "  2\r\n"
            "2016  3  5 2016  4 12\r\n"
            "2016 10  1 2016 11 23\r\n");
  // A header line of 47 bytes, a count line of 5 and two period lines of 23, line ends included:
  // 47 + 5 + 46 = 98.
  EXPECT_EQ(written.size(), 98U);
}

TEST(DateListWriter, CopiesTheNameUnchangedIntoAHeaderOf45Columns) {
  const std::string names[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXY",  // 25 non-blanks, then the blank of column 26
      "   Lake",                    // leading blanks stay
      std::string(25, ' '),         // a blank name
      "a\tb|c;d\x7f\xe9",           // any bytes, unconverted
  };
  for (const std::string& text : names) {
    SCOPED_TRACE(text);
    const NameField name = NameOf(text);
    const std::string written = WrittenList({{name, {}}});
    // 25 bytes of name and 20 of fixed text, its leading blank included, make the 45 columns. The
    // name is taken from the field, so it already has its padding.
    const std::string header = std::string(name.bytes.data(), kNameWidth) + " 000000 0000000 0000";
    ASSERT_EQ(header.size(), 45U);
    EXPECT_EQ(written, header + "\r\n  0\r\n");
  }
}

TEST(DateListWriter, RendersCountsAndDatesInTheirFields) {
  struct Case {
    const char* what;
    std::size_t periods;
    OperatingPeriod period;
    std::string count_line;
    std::string period_line;
  };
  // Years have four columns, months and days two, the count three; a value that needs more becomes
  // asterisks. So -10 as a month needs three columns and gives "**", while -9 fits. Month 0 and
  // day 0 are written as they are, since the writer renders numbers without checking the calendar.
  const Case cases[] = {
      {"month and day 0", 1, Period(2015, 0, 0, 2015, 0, 0), "  1", "2015  0  0 2015  0  0"},
      {"negative and oversized values", 1, Period(-999, -9, 100, 12345, -10, 99), "  1",
       "-999 -9 ** **** ** 99"},
      {"year 0 and small years", 1, Period(0, 1, 1, 7, 12, 31), "  1", "   0  1  1    7 12 31"},
      {"a count of 100", 100, Period(2016, 2, 29, 2016, 3, 1), "100", "2016  2 29 2016  3  1"},
      {"a count of 999", 999, Period(2016, 2, 29, 2016, 3, 1), "999", "2016  2 29 2016  3  1"},
      {"a count of 1000", 1000, Period(2016, 2, 29, 2016, 3, 1), "***", "2016  2 29 2016  3  1"},
  };
  const std::string header = "Gate                      000000 0000000 0000\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block block{NameOf("Gate"), {}};
    block.list.periods.assign(c.periods, c.period);
    std::string expected = header + c.count_line + "\r\n";
    // Even with a count of 1000, shown as "***", all 1000 period lines must follow.
    for (std::size_t i = 0; i < c.periods; ++i) expected += c.period_line + "\r\n";
    EXPECT_EQ(WrittenList({block}), expected);
  }
}

TEST(DateListWriter, TakesFiftyTwoBytesPlusTwentyThreePerPeriodForEachLocation) {
  std::vector<Block> blocks;
  std::size_t expected_size = 0;
  // Blocks add up over the loop and the whole list is written anew each time. The first pass
  // expects 52 bytes, the second 52 + 75 = 127. The 52 are a 45-column header and a 3-column count
  // with two bytes of line end each; the 23 are 21 columns and a line end.
  for (std::size_t k : {0U, 1U, 2U, 5U, 0U, 100U, 101U, 3U}) {
    Block block{NameOf("Location " + std::to_string(blocks.size())), {}};
    block.list.periods.assign(k, Period(2015, 1, 1, 2015, 12, 31));
    blocks.push_back(block);
    expected_size += 52 + 23 * k;
    SCOPED_TRACE(k);
    EXPECT_EQ(WrittenList(blocks).size(), expected_size);
  }
}

// The date list composed the plain way, for comparing long lists.
std::string ExpectedList(const std::vector<Block>& blocks) {
  std::string text;
  for (const Block& block : blocks) {
    text += test_support::Header(std::string_view(block.name.bytes.data(), kNameWidth));
    text += test_support::PeriodCount(static_cast<std::int64_t>(block.list.periods.size()));
    for (const OperatingPeriod& p : block.list.periods) {
      text += test_support::Period(p.start_year, p.start_month, p.start_day, p.stop_year,
                                   p.stop_month, p.stop_day);
    }
  }
  return text;
}

// Enough locations to fill the writer's buffer more than twice, and one
// location whose block alone is longer than the buffer.
const std::vector<Block>& ManyBlocks() {
  // Built once, on first use, and shared by the tests that need a long list, so it must stay
  // const.
  static const std::vector<Block> blocks = [] {
    // The fixed seed keeps the list from changing between runs. Its exact values do not matter,
    // because the expected text is composed from the same blocks.
    std::mt19937 random(4);
    std::uniform_int_distribution<std::int32_t> year(1990, 2030);
    std::uniform_int_distribution<std::int32_t> month(1, 12);
    // Days up to 31 are drawn for all months, so dates such as 31 February occur; the writer does
    // not mind them.
    std::uniform_int_distribution<std::int32_t> day(1, 31);
    std::uniform_int_distribution<std::size_t> periods(0, 6);
    std::vector<Block> made;
    for (int i = 0; i < 25000; ++i) {
      Block block{NameOf("Site " + std::to_string(i)), {}};
      // 50000 periods of 23 bytes are 1150000 bytes, more than the 1048576 of a buffer of 1 << 20.
      const std::size_t k = i == 12345 ? 50000 : periods(random);
      for (std::size_t p = 0; p < k; ++p) {
        block.list.periods.push_back(Period(year(random), month(random), day(random), year(random),
                                            month(random), day(random)));
      }
      made.push_back(std::move(block));
    }
    return made;
  }();
  return blocks;
}

TEST(DateListWriter, WritesAListLongerThanItsBufferWhole) {
  const std::vector<Block>& blocks = ManyBlocks();
  const std::string expected = ExpectedList(blocks);
  // Guards the test itself: a shorter list might no longer fill the buffer several times.
  ASSERT_GT(expected.size(), 3U << 20);
  const std::string written = WrittenList(blocks);
  // The sizes must match before the mismatch below, which walks the expected text for as long as
  // the written one lasts.
  ASSERT_EQ(written.size(), expected.size());
  // Compared with == inside EXPECT_TRUE so that a failure prints one offset and not megabytes of
  // text.
  EXPECT_TRUE(written == expected)
      << "the list differs from byte "
      << std::mismatch(written.begin(), written.end(), expected.begin()).first - written.begin();
}

TEST(DateListWriter, FillsItsBufferUpToEveryPossibleLastLine) {
  // A first block of k periods, then locations of no period (52 bytes each)
  // past the end of the buffer: over k = 0 to 51 the line that meets the end
  // of the buffer starts at every offset a header can have there.
  Block empty{NameOf("Empty"), {}};
  const std::string empty_block = ExpectedList({empty});
  // The first block is 52 + 23k bytes long. As 23 and 52 share no factor, 23k modulo 52 takes each
  // value from 0 to 51 once: k = 1 shifts the later headers by 23 bytes, k = 2 by 46, k = 3 by 69,
  // which is 17.
  for (std::size_t k = 0; k < 52; ++k) {
    SCOPED_TRACE(k);
    Block first{NameOf("First"), {}};
    first.list.periods.assign(k, Period(2015, 6, 1, 2015, 6, 30));
    std::vector<Block> blocks = {first};
    // (1 << 20) / 52 is 20164, so there are 20167 blocks. Even with k = 0 they take 1048684 bytes,
    // 108 past the end of the buffer.
    blocks.resize(1 + (std::size_t{1} << 20) / 52 + 2, empty);
    std::string expected = ExpectedList({first});
    for (std::size_t i = 1; i < blocks.size(); ++i) expected += empty_block;
    EXPECT_TRUE(WrittenList(blocks) == expected);
  }
}

TEST(DateListWriter, EmptiesAnEarlierLongerList) {
  test_support::MemoryFolder folder;
  // Longer than what is written next, so any bytes left over from the old list would show at the
  // end.
  folder.files["DateList.txt"] = std::string(5000, 'x');
  WriteDateList(folder, {});
  EXPECT_EQ(folder.files.at("DateList.txt"), "");
  WriteDateList(folder, {{NameOf("Gate"), {}}});
  EXPECT_EQ(folder.files.at("DateList.txt"),
            "Gate                      000000 0000000 0000\r\n  0\r\n");
}

TEST(DateListWriter, RemovesThePartlyWrittenListWhenAWriteFails) {
  const std::vector<Block>& blocks = ManyBlocks();
  // The disk fills at once, on the last write (at closing), and in the middle
  // of the list (on a write while blocks are still coming).
  for (std::size_t capacity :
       {std::size_t{0}, std::size_t{100}, std::size_t{1} << 20, (std::size_t{5} << 20) / 2}) {
    SCOPED_TRACE(capacity);
    test_support::MemoryFolder folder;
    folder.write_capacity = capacity;
    std::string diagnostic;
    try {
      // The error may come from a block in the middle or from the close. Either way it must reach
      // the caller, and the file must be gone by then.
      WriteDateList(folder, blocks);
      ADD_FAILURE() << "the failed write went unnoticed";
    } catch (const FatalError& failure) {
      diagnostic = failure.what();
    }
    EXPECT_EQ(folder.files.count("DateList.txt"), 0U) << "the partly written list remains";
    // The diagnostic must give both the cause and the fate of the file.
    EXPECT_NE(diagnostic.find("No space left on device"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("DateList.txt was removed"), std::string::npos) << diagnostic;
  }
}

// A file whose closing fails, as a last flush to a full disk does.
class FailingCloseSink : public DateListSink {
 public:
  // Takes the flag by reference because the sink is handed over to the writer, after which the
  // test has no other view of it.
  explicit FailingCloseSink(bool& discarded) : discarded_(discarded) {}
  void Write(const char*, std::size_t) override {}
  void Close() override { throw FatalError("DateList.txt cannot be written: Input/output error"); }
  bool Discard() override {
    discarded_ = true;
    return true;
  }

 private:
  bool& discarded_;
};

TEST(DateListWriter, RemovesTheListWhenClosingFails) {
  // Declared before the writer and so destroyed after it, which keeps the sink's reference valid
  // to the end.
  bool discarded = false;
  DateListWriter writer(std::make_unique<FailingCloseSink>(discarded));
  writer.WriteLocationHeader(NameOf("Gate"));
  writer.WritePeriodBlock({});
  try {
    writer.CloseDateList();
    ADD_FAILURE() << "the failed close went unnoticed";
  } catch (const FatalError& failure) {
    EXPECT_NE(std::string(failure.what()).find("removed"), std::string::npos) << failure.what();
  }
  // The error alone is not enough; the writer must also have called Discard on its sink.
  EXPECT_TRUE(discarded);
}

TEST(DateListWriter, LeavesNoListThatWasNotClosed) {
  // Whatever ends the run between creating the list and closing it (memory
  // running out while the pictures are ordered, say), the list goes with
  // the writer.
  test_support::MemoryFolder folder;
  // Creating the new list already gives up the earlier one, so an unclosed run leaves neither of
  // them.
  folder.files["DateList.txt"] = "an earlier date list\r\n";
  {
    std::unique_ptr<DateListWriter> writer = CreateDateList(folder);
    writer->WriteLocationHeader(NameOf("Gate"));
    // The file exists from creation on, which makes its absence after the scope the work of the
    // writer's destructor.
    ASSERT_EQ(folder.files.count("DateList.txt"), 1U);
  }
  EXPECT_EQ(folder.files.count("DateList.txt"), 0U);

  WriteDateList(folder, {{NameOf("Gate"), {}}});
  EXPECT_EQ(folder.files.count("DateList.txt"), 1U) << "a closed list stays";
}

TEST(DateListWriter, FailsWhenTheListCannotBeCreated) {
  test_support::MemoryFolder folder;
  folder.uncreatable["DateList.txt"] = true;
  // The error comes from CreateDateList itself, before the caller holds any writer.
  EXPECT_THROW(CreateDateList(folder), FatalError);
}

}  // namespace
}  // namespace quill
