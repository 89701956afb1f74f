#include "quill/photos/exiftool_report.h"

#include <utility>

#include "base/fatal_error.h"

namespace quill {
namespace {

// An object bigger than this is no report on a file's dates.
constexpr std::size_t kLargestObject = std::size_t{16} << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The characters of a number, true, false or null.
bool IsLiteralCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
         c == '-' || c == '.';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(char32_t code, std::string& text) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsHighSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(char32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }
constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

ExifToolReportReader::ExifToolReportReader(std::function<void(const ExifToolReport&)> take_report)
    : take_report_(std::move(take_report)) {}

void ExifToolReportReader::Read(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t at = 0;
  for (bool more = true; more;) {
    std::size_t next = at;
    if (!SkipSpace(next)) break;
    const char c = pending_[next];
    switch (place_) {
      case Place::kBeforeArray:
        if (c != '[') Fail("it does not begin with '['");
        place_ = Place::kFirstObject;
        at = next + 1;
        break;
      case Place::kFirstObject:
      case Place::kNextObject:
        if (c == ']' && place_ == Place::kFirstObject) {
          place_ = Place::kAfterArray;
          at = next + 1;
          break;
        }
        if (c != '{') Fail("an object was expected");
        more = ReadObject(next);
        if (more) {
          place_ = Place::kAfterObject;
          at = next;
        }
        break;
      case Place::kAfterObject:
        if (c == ',') {
          place_ = Place::kNextObject;
        } else if (c == ']') {
          place_ = Place::kAfterArray;
        } else {
          Fail("',' or ']' was expected");
        }
        at = next + 1;
        break;
      case Place::kAfterArray:
        Fail("something follows the end of the array");
    }
  }
  if (pending_.size() - at > kLargestObject) Fail("an object is too large");
  consumed_ += at;
  pending_.erase(0, at);
}

void ExifToolReportReader::Finish() const {
  // Before the array, Read has seen nothing but white space.
  if (place_ == Place::kAfterArray || place_ == Place::kBeforeArray) return;
  Fail("it ends before the end of the array");
}

bool ExifToolReportReader::ReadObject(std::size_t& at) {
  std::size_t next = at + 1;  // after '{'
  report_.source_file.clear();
  report_.error.clear();
  for (std::string& date : report_.dates) date.clear();
  if (!SkipSpace(next)) return false;
  if (pending_[next] == '}') Fail("an object has no SourceFile");
  for (;;) {
    if (pending_[next] != '"') Fail("a name in quotes was expected");
    if (!ReadString(next, &key_) || !SkipSpace(next)) return false;
    if (pending_[next] != ':') Fail("':' was expected after \"" + key_ + "\"");
    ++next;
    if (!SkipSpace(next) || !ReadValue(next, FieldNamed(key_)) || !SkipSpace(next)) return false;
    const char c = pending_[next++];
    if (c == '}') break;
    if (c != ',') Fail("',' or '}' was expected");
    if (!SkipSpace(next)) return false;
  }
  if (report_.source_file.empty()) Fail("an object has no SourceFile");
  at = next;
  ++reports_;
  take_report_(report_);
  return true;
}

bool ExifToolReportReader::ReadString(std::size_t& at, std::string* text) const {
  std::size_t next = at + 1;  // after the opening quote
  if (text != nullptr) text->clear();
  for (;;) {
    if (next >= pending_.size()) return false;
    const char c = pending_[next];
    if (c == '"') break;
    if (static_cast<unsigned char>(c) < 0x20) Fail("a string holds a control character");
    if (c == '\\') {
      if (!ReadEscape(next, text)) return false;
      continue;
    }
    if (text != nullptr) *text += c;
    ++next;
  }
  at = next + 1;
  return true;
}

bool ExifToolReportReader::ReadEscape(std::size_t& at, std::string* text) const {
  if (pending_.size() - at < 2) return false;
  const char escaped = pending_[at + 1];
  char32_t code = 0;
  std::size_t next = at + 2;
  switch (escaped) {
    case '"':
    case '\\':
    case '/':
      code = static_cast<char32_t>(escaped);
      break;
    case 'b':
      code = '\b';
      break;
    case 'f':
      code = '\f';
      break;
    case 'n':
      code = '\n';
      break;
    case 'r':
      code = '\r';
      break;
    case 't':
      code = '\t';
      break;
    case 'u':
      if (!ReadCodePoint(next, code)) return false;
      break;
    default:
      Fail(std::string("a string holds the unknown escape \\") + escaped);
  }
  if (text != nullptr) AppendUtf8(code, *text);
  at = next;
  return true;
}

bool ExifToolReportReader::ReadCodePoint(std::size_t& at, char32_t& code) const {
  // \uXXXX, and a second one for a character beyond the first plane.
  const auto read_hex = [this](std::size_t from) {
    char32_t value = 0;
    for (std::size_t digit = 0; digit < 4; ++digit) {
      const int hex = HexDigit(pending_[from + digit]);
      if (hex < 0) Fail("a \\u escape has no four hex digits");
      value = value * 16 + static_cast<char32_t>(hex);
    }
    return value;
  };
  if (pending_.size() - at < 4) return false;
  code = read_hex(at);
  std::size_t next = at + 4;
  if (IsHighSurrogate(code)) {
    if (pending_.size() - next < 6) return false;
    char32_t low = 0;
    if (pending_[next] == '\\' && pending_[next + 1] == 'u') {
      low = read_hex(next + 2);
      next += 6;
    }
    code = IsLowSurrogate(low) ? 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00)
                               : kReplacementCharacter;
  } else if (IsLowSurrogate(code)) {
    code = kReplacementCharacter;
  }
  at = next;
  return true;
}

bool ExifToolReportReader::ReadValue(std::size_t& at, std::string* text) const {
  const std::size_t start = at;
  const char c = pending_[at];
  if (c == '"') return ReadString(at, text);
  const bool complete = c == '[' || c == '{' ? ReadNested(at) : ReadLiteral(at);
  if (complete && text != nullptr) text->assign(pending_, start, at - start);
  return complete;
}

bool ExifToolReportReader::ReadNested(std::size_t& at) const {
  std::size_t next = at;
  int depth = 0;
  do {
    if (next >= pending_.size()) return false;
    const char c = pending_[next];
    if (c == '"') {
      if (!ReadString(next, nullptr)) return false;
      continue;
    }
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
    ++next;
  } while (depth > 0);
  at = next;
  return true;
}

bool ExifToolReportReader::ReadLiteral(std::size_t& at) const {
  std::size_t next = at;
  while (next < pending_.size() && IsLiteralCharacter(pending_[next])) ++next;
  if (next >= pending_.size()) return false;  // it may go on
  if (next == at) Fail("a value was expected");
  at = next;
  return true;
}

bool ExifToolReportReader::SkipSpace(std::size_t& at) const {
  while (at < pending_.size() && IsSpace(pending_[at])) ++at;
  return at < pending_.size();
}

std::string* ExifToolReportReader::FieldNamed(std::string_view key) {
  if (key == "SourceFile") return &report_.source_file;
  if (key == "Error") return &report_.error;
  for (std::size_t tag = 0; tag < kMediaDateTags.size(); ++tag) {
    if (key == kMediaDateTags[tag]) return &report_.dates[tag];
  }
  return nullptr;
}

void ExifToolReportReader::Fail(const std::string& what) const {
  throw FatalError("ExifTool's output cannot be read (near byte " + std::to_string(consumed_ + 1) +
                   "): " + what);
}

}  // namespace quill
