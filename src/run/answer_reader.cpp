#include "run/answer_reader.h"

#include <limits>
#include <string>

#include "run/console.h"
#include "run/fatal_error.h"

namespace quill {
namespace {

constexpr std::int32_t kOutOfRange = std::numeric_limits<std::int32_t>::min();
// An exponent beyond this puts any nonzero value out of range or below 1,
// however many digits stand before it (no answer line holds that many), and
// holding it here keeps the arithmetic within 64 bits.
constexpr std::int64_t kExponentLimit = 100000000000000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

[[noreturn]] void RejectAnswer(std::string_view why) {
  throw FatalError("the answer is not a number of days: " + std::string(why));
}

// Reads a number at the start of `text`: sign, digits with at most one
// point, then an exponent (E, e, D or d, or a sign right after the digits,
// then an optional sign and digits). Yields its value truncated toward zero,
// and where it ended.
struct NumberScan {
  std::int32_t value = 0;
  std::size_t end = 0;
  bool whole = true;      // no point and no exponent
  bool has_sign = false;  // began with a sign
  bool zero = true;       // every digit is 0
};

NumberScan ScanNumber(std::string_view text) {
  NumberScan scan;
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && IsSign(text[at])) {
    negative = text[at] == '-';
    scan.has_sign = true;
    ++at;
  }
  // The significant digits (leading zeros dropped) and how many of them stand
  // before the point: the value is 0.digits times ten to that count.
  std::string significant;
  std::int64_t integer_digits = 0;
  bool any_digit = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      any_digit = true;
      if (significant.empty() && c == '0') {
        if (point) --integer_digits;
        continue;
      }
      significant += c;
      if (!point) ++integer_digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) RejectAnswer("a sign or a point without a digit");
  scan.whole = !point;
  scan.zero = significant.empty();

  std::int64_t exponent = 0;
  if (at < text.size() && (IsExponentLetter(text[at]) || IsSign(text[at]))) {
    scan.whole = false;
    if (IsExponentLetter(text[at])) ++at;
    bool exponent_negative = false;
    if (at < text.size() && IsSign(text[at])) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[at] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  scan.end = at;

  // The integer part: the first (integer_digits + exponent) significant
  // digits, zeros filling in past the last one.
  const std::int64_t wanted = significant.empty() ? 0 : integer_digits + exponent;
  if (wanted > 10) {
    scan.value = kOutOfRange;
    return scan;
  }
  std::int64_t magnitude = 0;
  for (std::int64_t i = 0; i < wanted; ++i) {
    const auto index = static_cast<std::size_t>(i);
    magnitude = magnitude * 10 + (index < significant.size() ? significant[index] - '0' : 0);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Out of the 32-bit range: not a value this program can take. A whole
  // number out of range is refused like a real one, by the range check.
  scan.value = value < kOutOfRange || value > std::numeric_limits<std::int32_t>::max()
                   ? kOutOfRange
                   : static_cast<std::int32_t>(value);
  return scan;
}

}  // namespace

std::optional<std::int32_t> TakeAnswer(std::string_view text) {
  for (;;) {
    const char first = text[0];
    const char second = text.size() > 1 ? text[1] : '\0';
    const char logical = first == '.' ? second : first;
    if (logical == 'T' || logical == 't') return -1;
    if (logical == 'F' || logical == 'f') return 0;
    if (first == ',' || first == '/') return std::nullopt;
    if (!(IsDigit(first) || IsSign(first) || (first == '.' && IsDigit(second)))) {
      RejectAnswer("it begins with a character that starts no number");
    }
    const NumberScan scan = ScanNumber(text);
    if (scan.end == text.size() || text[scan.end] != '*') return scan.value;
    // A repeat factor: a whole number above 0, and the answer is what stands
    // right after the asterisk; nothing there gives no value.
    if (!scan.whole || scan.has_sign || scan.zero) {
      RejectAnswer("an asterisk after a number that is no repeat count");
    }
    text = text.substr(scan.end + 1);
    if (text.empty() || IsBlankOrTab(text[0])) return std::nullopt;
  }
}

std::optional<std::int32_t> ReadAnswer(Console& console) {
  std::string line;
  for (;;) {
    if (!console.ReadLine(line)) {
      throw FatalError("standard input ended while the number of days was asked");
    }
    std::size_t at = 0;
    while (at < line.size() && IsBlankOrTab(line[at])) ++at;
    if (at < line.size()) return TakeAnswer(std::string_view(line).substr(at));
  }
}

}  // namespace quill
