#include "run/answer_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "run/console_dialogue.h"
#include "support/memory_console.h"
#include "support/program_text.h"

namespace quill {
namespace {

using test_support::kQuestion;
using test_support::kRetry;

constexpr std::int32_t kOutOfRange = std::numeric_limits<std::int32_t>::min();

enum class Kind { kValue, kNoValue, kFatal };

struct AnswerCase {
  std::string_view input;  // the answer line(s), each with its line end
  Kind kind;
  std::int32_t value = 0;
};

constexpr AnswerCase Gives(std::string_view input, std::int32_t value) {
  return {input, Kind::kValue, value};
}
constexpr AnswerCase GivesNothing(std::string_view input) { return {input, Kind::kNoValue}; }
constexpr AnswerCase Ends(std::string_view input) { return {input, Kind::kFatal}; }

// Every answer the dialogue knows, one line each unless the input says
// otherwise. A value from 2 to 30 is accepted; any other value and no value
// bring the retry line.
const AnswerCase kAnswers[] = {
    Gives("7\n", 7),
    Gives("   12  \n", 12),
    Gives("\t12\t\n", 12),
    Gives("2\n", 2),
    Gives("30\n", 30),
    Gives("1\n", 1),
    Gives("31\n", 31),
    Gives("0\n", 0),
    Gives("-5\n", -5),
    Gives("+7\n", 7),
    Gives("007\n", 7),
    Gives("-0\n", 0),
    // Reals are truncated toward zero, exactly.
    Gives("7.9\n", 7),
    Gives("30.99\n", 30),
    Gives("1.99\n", 1),
    Gives(".5\n", 0),
    Gives("-0.5\n", 0),
    Gives("-7.9\n", -7),
    Gives("+.5\n", 0),
    Gives("7.\n", 7),
    Gives("2.9999999999999999999\n", 2),
    Gives("29.999999999999999999999999999999\n", 29),
    Gives("0.30000000000000000000000000001e2\n", 30),
    Gives("2.5e1\n", 25),
    Gives("1e1\n", 10),
    Gives("1E1\n", 10),
    Gives("1d1\n", 10),
    Gives("1D+1\n", 10),
    Gives("250e-1\n", 25),
    Gives(".5e1\n", 5),
    Gives("7.e0\n", 7),
    Gives("0.0000000000000000000000000000000000000000000007e47\n", 70),
    // A sign right after the digits or the point starts an exponent.
    Gives("12-3\n", 0),
    Gives("12+3\n", 12000),
    Gives("25-1\n", 2),
    Gives("3+1\n", 30),
    Gives("3.+1days\n", 30),
    Gives("12-\n", 12),
    // An exponent letter without digits adds nothing.
    Gives("7d\n", 7),
    Gives("7days\n", 7),
    Gives("7e\n", 7),
    Gives("7E+\n", 7),
    Gives("7e-x\n", 7),
    // The number ends at the first byte that cannot continue it; the rest of
    // the line is never read.
    Gives("7 days\n", 7),
    Gives("7,8\n", 7),
    Gives("7/\n", 7),
    Gives("7.5.3\n", 7),
    Gives("12 40\n", 12),
    Gives("40 5\n", 40),
    Gives("7 x ? '\n", 7),
    // Empty lines and lines of blanks and tabs are passed over, CR LF alike.
    Gives("\n9\n", 9),
    Gives(" \t \n\t\n9\n", 9),
    Gives("\r\n \r\n9\r\n", 9),
    Gives("7\r\n", 7),
    // Out of the 32-bit range: a real and a whole number alike give the most
    // negative value, which is not accepted.
    Gives("2147483647\n", 2147483647),
    Gives("-2147483648\n", kOutOfRange),
    Gives("2147483648\n", kOutOfRange),
    Gives("4294967303\n", kOutOfRange),
    Gives("-2147483649\n", kOutOfRange),
    Gives("99999999999999999999999999\n", kOutOfRange),
    Gives("2147483647.9\n", 2147483647),
    Gives("-2147483648.9\n", kOutOfRange),
    Gives("2147483648.0\n", kOutOfRange),
    Gives("21474836.47e2\n", 2147483647),
    Gives("1e9\n", 1000000000),
    Gives("1e10\n", kOutOfRange),
    Gives("1e400\n", kOutOfRange),
    Gives("7e99999999999999999999\n", kOutOfRange),
    Gives("7e-99999999999999999999\n", 0),
    Gives("0e99999999999999999999\n", 0),
    Gives("0.0e400\n", 0),
    // Logical values.
    Gives("T\n", -1),
    Gives("t\n", -1),
    Gives("ten\n", -1),
    Gives("true\n", -1),
    Gives(".T.\n", -1),
    Gives(".t\n", -1),
    Gives("F\n", 0),
    Gives("f\n", 0),
    Gives("five\n", 0),
    Gives(".F.\n", 0),
    // Repeat factors: a whole number above 0 and an asterisk give what
    // follows the asterisk.
    Gives("3*12\n", 12),
    Gives("007*9\n", 9),
    Gives("3*7days\n", 7),
    Gives("3*2.5e1\n", 25),
    Gives("3*T\n", -1),
    Gives("3*-5\n", -5),
    Gives("3*3*8\n", 8),
    Gives("99999999999*9\n", 9),
    GivesNothing("3*\n"),
    GivesNothing("3* 12\n"),
    GivesNothing("3*\t12\n"),
    GivesNothing("3*,12\n"),
    GivesNothing("3*/\n"),
    GivesNothing("3*\r\n"),
    Ends("0*5\n"),
    Ends("00*5\n"),
    Ends("+3*5\n"),
    Ends("-3*5\n"),
    Ends("3.*5\n"),
    Ends("3.0*5\n"),
    Ends("1e1*5\n"),
    Ends("7d*5\n"),
    Ends("12-3*5\n"),
    Ends("7.5*\n"),
    Ends("3*x\n"),
    Ends("3**\n"),
    Ends("3*'7'\n"),
    // No value.
    GivesNothing(",\n"),
    GivesNothing(",7\n"),
    GivesNothing("  , 7\n"),
    GivesNothing("/\n"),
    GivesNothing("/7\n"),
    // Anything else ends the run.
    Ends("seven\n"),
    Ends("x\n"),
    Ends("?\n"),
    Ends("-\n"),
    Ends("+\n"),
    Ends("-x\n"),
    Ends("+-3\n"),
    Ends("E5\n"),
    Ends("e5\n"),
    Ends("D5\n"),
    Ends("d\n"),
    Ends(".\n"),
    Ends(".x\n"),
    Ends(".e5\n"),
    Ends("-.e5\n"),
    Ends("*\n"),
    Ends("\"7\"\n"),
    Ends("'7'\n"),
    Ends("(7)\n"),
    Ends("\x01"
         "7\n"),
    Ends("\x7F\n"),
    Ends("\xC3\xA9\n"),
    Ends("\r\r\n"),  // a carriage return that is not part of the line end
    // The end of input instead of an answer.
    Ends(""),
    Ends("\n \t\n\r\n"),
};

std::string Visible(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 32 || byte > 126) {
      const char* digits = "0123456789ABCDEF";
      shown += "\\x";
      shown += digits[byte / 16];
      shown += digits[byte % 16];
    } else {
      shown += c;
    }
  }
  return shown;
}

// The line that follows every answer of the table, accepted in any case.
constexpr std::string_view kNextLine = "29\n";

TEST(AnswerReader, EveryKindOfAnswer) {
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE("answer \"" + Visible(c.input) + "\"");
    test_support::MemoryConsole console(std::string(c.input) + std::string(kNextLine));
    if (c.kind == Kind::kFatal && c.input.find_first_not_of(" \t\r\n") == std::string::npos) {
      console.input = std::string(c.input);  // the end of input itself
    }
    std::optional<std::int32_t> answer;
    if (c.kind == Kind::kFatal) {
      EXPECT_THROW(answer = ReadAnswer(console), FatalError);
      continue;
    }
    ASSERT_NO_THROW(answer = ReadAnswer(console));
    if (c.kind == Kind::kNoValue) {
      EXPECT_FALSE(answer.has_value()) << "gave " << *answer;
    } else {
      ASSERT_TRUE(answer.has_value());
      EXPECT_EQ(*answer, c.value);
    }
    // The rest of the answer's line is discarded: the next read is a new line.
    std::string next;
    ASSERT_TRUE(console.ReadLine(next));
    EXPECT_EQ(next, "29");
  }
}

TEST(AnswerReader, EveryKindOfAnswerAsTheQuestionTakesIt) {
  const std::string& asked = kQuestion;
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE("answer \"" + Visible(c.input) + "\"");
    test_support::MemoryConsole console(std::string(c.input) + std::string(kNextLine));
    if (c.kind == Kind::kFatal && c.input.find_first_not_of(" \t\r\n") == std::string::npos) {
      console.input = std::string(c.input);
    }
    if (c.kind == Kind::kFatal) {
      EXPECT_THROW(AskGapThreshold(console), FatalError);
      EXPECT_EQ(console.output, asked);
      continue;
    }
    const std::int32_t accepted = AskGapThreshold(console);
    if (c.kind == Kind::kValue && c.value >= 2 && c.value <= 30) {
      EXPECT_EQ(accepted, c.value);
      EXPECT_EQ(console.output, asked);
    } else {
      EXPECT_EQ(accepted, 29);
      EXPECT_EQ(console.output, asked + kRetry);
    }
  }
}

TEST(AnswerReader, LastAnswerWithoutLineFeed) {
  test_support::MemoryConsole console("\n  7 days");
  EXPECT_EQ(ReadAnswer(console), 7);
}

TEST(AnswerReader, TruncationIsExactForVeryLongNumbers) {
  // A million digits before the exponent: the value is still exact.
  const std::string zeros(1000000, '0');
  const struct {
    std::string text;
    std::int32_t value;
  } cases[] = {
      {"7" + zeros + "e-1000000", 7},   {"0." + zeros + "7e1000001", 7},
      {"." + zeros + "29e1000002", 29}, {"1" + zeros, kOutOfRange},
      {"0." + zeros + "1", 0},          {zeros + "12", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 3) + "..." + c.text.substr(c.text.size() - 10));
    EXPECT_EQ(TakeAnswer(c.text), c.value);
  }
}

TEST(AskGapThreshold, NoValueLeavesTheThresholdAsItWas) {
  // Each answer not accepted brings one retry line; an answer without a value
  // keeps the value before it (0 at first, then 40, then -1).
  test_support::MemoryConsole console("1\n40 5\n,\n/\nT\n3*\n\n \n007.9e0 and more\n");
  EXPECT_EQ(AskGapThreshold(console), 7);
  std::string retries;
  for (int i = 0; i < 6; ++i) retries += kRetry;
  EXPECT_EQ(console.output, kQuestion + retries);

  // Before the first value the value is 0, which is asked again.
  test_support::MemoryConsole first(",\n12\n");
  EXPECT_EQ(AskGapThreshold(first), 12);
  EXPECT_EQ(first.output, kQuestion + kRetry);
}

TEST(AskGapThreshold, AsksAgainWithoutLimit) {
  std::string input;
  for (int i = 0; i < 10000; ++i) input += i % 2 == 0 ? "31\n" : ",\n";
  input += "30\n";
  test_support::MemoryConsole console(input);
  EXPECT_EQ(AskGapThreshold(console), 30);
  std::string expected = kQuestion;
  for (int i = 0; i < 10000; ++i) expected += kRetry;
  EXPECT_EQ(console.output, expected);
}

TEST(AskGapThreshold, EndOfInputAfterRetries) {
  test_support::MemoryConsole console("1\n\n");
  EXPECT_THROW(AskGapThreshold(console), FatalError);
  EXPECT_EQ(console.output, kQuestion + kRetry);
}

}  // namespace
}  // namespace quill
