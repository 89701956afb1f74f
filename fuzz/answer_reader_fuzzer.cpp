// Any bytes as standard input at the threshold question: AskGapThreshold
// through the in-memory console yields a value from 2 to 30 or ends with
// FatalError, writes the question, the rule and one retry line per answer
// it did not accept, and takes each answer from a line of its own. Every
// answer is compared with its value worked out here by hand from the rules
// (numbers with points and exponents, T, F, a comma, a slash, repeat
// factors, a character that starts no number).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "fuzz_check.h"
#include "run/answer_reader.h"
#include "run/console_dialogue.h"
#include "support/memory_console.h"
#include "support/program_text.h"
#include "support/reference_catalogue.h"

namespace quill::fuzz {
namespace {

using test_support::SplitCatalogueLines;

constexpr std::int32_t kOutOfRange = std::numeric_limits<std::int32_t>::min();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// What one answer gives.
struct Expectation {
  enum Kind { kFatal, kNoValue, kValue } kind = kFatal;
  std::int32_t value = 0;
};

// The value of the decimal digits `digits`, negated when `negative`, or
// kOutOfRange beyond 32 bits.
std::int32_t WholeValue(std::string_view digits, bool negative) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > 10) return kOutOfRange;
  std::int64_t magnitude = 0;
  for (const char c : digits) magnitude = magnitude * 10 + (c - '0');
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return kOutOfRange;
  }
  return static_cast<std::int32_t>(value);
}

bool IsExponentStart(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == '+' || c == '-';
}

// The answer worked out by hand from the rules of the dialogue; `text`
// begins with its first significant character.
Expectation ExpectAnswer(std::string_view text) {
  const char first = text[0];
  const char second = text.size() > 1 ? text[1] : '\0';
  const char logical = first == '.' ? second : first;
  if (logical == 'T' || logical == 't') return {Expectation::kValue, -1};
  if (logical == 'F' || logical == 'f') return {Expectation::kValue, 0};
  if (first == ',' || first == '/') return {Expectation::kNoValue, 0};
  if (!(IsDigit(first) || first == '+' || first == '-' || (first == '.' && IsDigit(second)))) {
    return {Expectation::kFatal, 0};
  }
  // Sign, then every digit with the place of the point.
  std::size_t at = 0;
  const bool has_sign = first == '+' || first == '-';
  if (has_sign) ++at;
  std::string digits;
  std::size_t point = std::string::npos;
  for (; at < text.size(); ++at) {
    if (IsDigit(text[at])) {
      digits += text[at];
    } else if (text[at] == '.' && point == std::string::npos) {
      point = digits.size();
    } else {
      break;
    }
  }
  if (digits.empty()) return {Expectation::kFatal, 0};
  bool real = point != std::string::npos;
  // The exponent, held within a billion (far past any value of 32 bits).
  std::int64_t exponent = 0;
  if (at < text.size() && IsExponentStart(text[at])) {
    real = true;
    if (!(text[at] == '+' || text[at] == '-')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      exponent = std::min<std::int64_t>(exponent * 10 + (text[at] - '0'), 1000000000);
    }
    if (negative) exponent = -exponent;
  }
  const bool all_zero = digits.find_first_not_of('0') == std::string::npos;
  if (at < text.size() && text[at] == '*') {
    // A repeat factor N*X gives X; only a whole number above 0 may be one.
    if (real || has_sign || all_zero) return {Expectation::kFatal, 0};
    const std::string_view rest = text.substr(at + 1);
    if (rest.empty() || IsBlankOrTab(rest[0])) return {Expectation::kNoValue, 0};
    return ExpectAnswer(rest);
  }
  // Truncated toward zero: the digits before the point moved by the
  // exponent, zeros filling in past the last digit.
  const std::int64_t before_point =
      static_cast<std::int64_t>(point == std::string::npos ? digits.size() : point) + exponent;
  if (all_zero || before_point <= 0) return {Expectation::kValue, 0};
  if (before_point > static_cast<std::int64_t>(digits.size()) + 12) {
    return {Expectation::kValue, kOutOfRange};
  }
  std::string integer = digits.substr(0, static_cast<std::size_t>(before_point));
  integer.resize(static_cast<std::size_t>(before_point), '0');
  return {Expectation::kValue, WholeValue(integer, first == '-')};
}

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!IsBlankOrTab(c)) return false;
  }
  return true;
}

std::string_view Significant(std::string_view line) {
  while (!line.empty() && IsBlankOrTab(line.front())) line.remove_prefix(1);
  return line;
}

// TakeAnswer on one line, checked against the by-hand value.
std::optional<std::int32_t> TakeCheckedAnswer(std::string_view text, bool& fatal) {
  const Expectation expected = ExpectAnswer(text);
  std::optional<std::int32_t> taken;
  fatal = false;
  try {
    taken = TakeAnswer(text);
  } catch (const FatalError&) {
    fatal = true;
  }
  switch (expected.kind) {
    case Expectation::kFatal:
      FUZZ_CHECK(fatal);
      break;
    case Expectation::kNoValue:
      FUZZ_CHECK(!fatal && !taken);
      break;
    case Expectation::kValue:
      FUZZ_CHECK(!fatal && taken && *taken == expected.value);
      break;
  }
  return taken;
}

// The dialogue as the answers one per line give it: how many were refused,
// whether it ended fatally, the threshold, and how many lines it read.
struct Dialogue {
  int retries = 0;
  bool fatal = false;
  std::int32_t threshold = 0;
  std::size_t lines_read = 0;
};

Dialogue FollowDialogue(const std::vector<std::string_view>& lines) {
  Dialogue dialogue;
  for (;;) {
    while (dialogue.lines_read < lines.size() && IsBlankLine(lines[dialogue.lines_read])) {
      ++dialogue.lines_read;
    }
    if (dialogue.lines_read == lines.size()) {
      dialogue.fatal = true;
      return dialogue;
    }
    const std::string_view text = Significant(lines[dialogue.lines_read++]);
    bool fatal = false;
    const std::optional<std::int32_t> value = TakeCheckedAnswer(text, fatal);
    if (fatal) {
      dialogue.fatal = true;
      return dialogue;
    }
    if (value) dialogue.threshold = *value;
    if (dialogue.threshold >= 2 && dialogue.threshold <= 30) return dialogue;
    ++dialogue.retries;
  }
}

void CheckInput(const std::string& input) {
  const std::vector<std::string_view> lines = SplitCatalogueLines(input);
  const Dialogue expected = FollowDialogue(lines);

  test_support::MemoryConsole console(input);
  bool fatal = false;
  std::int32_t threshold = 0;
  try {
    threshold = AskGapThreshold(console);
  } catch (const FatalError&) {
    fatal = true;
  }
  FUZZ_CHECK(fatal == expected.fatal);
  if (!fatal) {
    FUZZ_CHECK(threshold >= 2 && threshold <= 30);
    FUZZ_CHECK(threshold == expected.threshold);
  }
  std::string output = test_support::kQuestion;
  for (int i = 0; i < expected.retries; ++i) output += test_support::kRetry;
  FUZZ_CHECK(console.output == output);
  if (fatal) return;

  // The wait for Enter takes the next line, whatever it holds.
  bool waited = true;
  try {
    WaitForEnter(console);
  } catch (const FatalError&) {
    waited = false;
  }
  FUZZ_CHECK(waited == (expected.lines_read < lines.size()));
  FUZZ_CHECK(console.output == output);
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    quill::fuzz::CheckInput(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& escaped) {
    std::fprintf(stderr, "an exception other than FatalError escaped: %s\n", escaped.what());
    std::abort();
  }
  return 0;
}
