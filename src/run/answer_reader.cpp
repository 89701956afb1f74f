#include "run/answer_reader.h"

#include <limits>
#include <string>

#include "base/fatal_error.h"
#include "run/console.h"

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

// The digits of a number before its exponent: the significant digits
// (leading zeros dropped) and how many of them stand before the point, so
// that the value is 0.digits times ten to that count.
struct Mantissa {
  std::string significant;
  std::int64_t integer_digits = 0;
  bool negative = false;
  bool has_sign = false;  // began with a sign
  bool point = false;
};

void AddDigit(char digit, Mantissa& mantissa) {
  if (mantissa.significant.empty() && digit == '0') {
    if (mantissa.point) --mantissa.integer_digits;
    return;
  }
  mantissa.significant += digit;
  if (!mantissa.point) ++mantissa.integer_digits;
}

// An optional sign, then digits and at most one point; at least one digit.
// Returns where the mantissa ends.
std::size_t ScanMantissa(std::string_view text, Mantissa& mantissa) {
  std::size_t at = 0;
  if (at < text.size() && IsSign(text[at])) {
    mantissa.negative = text[at] == '-';
    mantissa.has_sign = true;
    ++at;
  }
  bool any_digit = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      any_digit = true;
      AddDigit(c, mantissa);
    } else if (c == '.' && !mantissa.point) {
      mantissa.point = true;
    } else {
      break;
    }
  }
  if (!any_digit) RejectAnswer("a sign or a point without a digit");
  return at;
}

// An exponent letter (E, e, D or d) or a sign right after the mantissa
// begins an exponent: an optional sign and digits, none of them needed.
// Returns whether there is one; moves `at` past it.
bool ScanExponent(std::string_view text, std::size_t& at, std::int64_t& exponent) {
  if (at == text.size() || !(IsExponentLetter(text[at]) || IsSign(text[at]))) return false;
  if (IsExponentLetter(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && IsSign(text[at])) {
    negative = text[at] == '-';
    ++at;
  }
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    if (exponent < kExponentLimit) exponent = exponent * 10 + (text[at] - '0');
  }
  if (negative) exponent = -exponent;
  return true;
}

// The value truncated toward zero: the first (integer digits + exponent)
// significant digits, zeros filling in past the last one. Out of the 32-bit
// range it is not a value this program can take; a whole number out of
// range is refused like a real one, by the range check.
std::int32_t TruncatedValue(const Mantissa& mantissa, std::int64_t exponent) {
  const std::int64_t wanted = mantissa.significant.empty() ? 0 : mantissa.integer_digits + exponent;
  if (wanted > 10) return kOutOfRange;
  std::int64_t magnitude = 0;
  for (std::int64_t i = 0; i < wanted; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const std::string& digits = mantissa.significant;
    magnitude = magnitude * 10 + (index < digits.size() ? digits[index] - '0' : 0);
  }
  const std::int64_t value = mantissa.negative ? -magnitude : magnitude;
  return value < kOutOfRange || value > std::numeric_limits<std::int32_t>::max()
             ? kOutOfRange
             : static_cast<std::int32_t>(value);
}

// A number at the start of `text`: its value truncated toward zero, where it
// ended, and what a repeat factor needs to know of it.
struct NumberScan {
  std::int32_t value = 0;
  std::size_t end = 0;
  bool whole = true;      // no point and no exponent
  bool has_sign = false;  // began with a sign
  bool zero = true;       // every digit is 0
};

NumberScan ScanNumber(std::string_view text) {
  Mantissa mantissa;
  std::size_t at = ScanMantissa(text, mantissa);
  std::int64_t exponent = 0;
  const bool has_exponent = ScanExponent(text, at, exponent);
  NumberScan scan;
  scan.value = TruncatedValue(mantissa, exponent);
  scan.end = at;
  scan.whole = !mantissa.point && !has_exponent;
  scan.has_sign = mantissa.has_sign;
  scan.zero = mantissa.significant.empty();
  return scan;
}

// What the first significant character of an answer decides on its own.
enum class AnswerStart { kTrue, kFalse, kNoValue, kNumber, kNotANumber };

AnswerStart ClassifyStart(std::string_view text) {
  const char first = text[0];
  const char second = text.size() > 1 ? text[1] : '\0';
  const char logical = first == '.' ? second : first;
  if (logical == 'T' || logical == 't') return AnswerStart::kTrue;
  if (logical == 'F' || logical == 'f') return AnswerStart::kFalse;
  if (first == ',' || first == '/') return AnswerStart::kNoValue;
  if (IsDigit(first) || IsSign(first) || (first == '.' && IsDigit(second))) {
    return AnswerStart::kNumber;
  }
  return AnswerStart::kNotANumber;
}

}  // namespace

std::optional<std::int32_t> TakeAnswer(std::string_view text) {
  for (;;) {
    switch (ClassifyStart(text)) {
      // T is -1 and F is 0, kept byte for byte: they must not be "fixed".
      case AnswerStart::kTrue:
        return -1;
      case AnswerStart::kFalse:
        return 0;
      case AnswerStart::kNoValue:
        return std::nullopt;
      case AnswerStart::kNotANumber:
        RejectAnswer("it begins with a character that starts no number");
      case AnswerStart::kNumber:
        break;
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
