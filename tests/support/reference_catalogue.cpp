#include "support/reference_catalogue.h"

namespace quill::test_support {
namespace {

constexpr int kNameColumns = 25;

// The byte in zero-based column `column`; a blank past the end of the line.
char ByteAt(std::string_view line, int column) {
  const auto at = static_cast<std::size_t>(column);
  return at < line.size() ? line[at] : ' ';
}

std::string TextAt(std::string_view line, int column) {
  std::string text;
  for (int i = 0; i < kNameColumns; ++i) text += ByteAt(line, column + i);
  return text;
}

// A number field of `width` columns from `column` on: a comma within it ends
// it (and is passed over with it), leading blanks, one sign, then digits with
// blanks anywhere between them; any other byte makes it unreadable.
bool ReadNumber(std::string_view line, int& column, int width, std::int32_t& value) {
  int span = width;
  for (int i = 0; i < width; ++i) {
    if (ByteAt(line, column + i) == ',') {
      span = i;
      break;
    }
  }
  const int first = column;
  column += span < width ? span + 1 : width;
  int i = 0;
  while (i < span && ByteAt(line, first + i) == ' ') ++i;
  bool negative = false;
  if (i < span && (ByteAt(line, first + i) == '-' || ByteAt(line, first + i) == '+')) {
    negative = ByteAt(line, first + i) == '-';
    ++i;
  }
  std::int64_t magnitude = 0;
  for (; i < span; ++i) {
    const char c = ByteAt(line, first + i);
    if (c >= '0' && c <= '9') {
      magnitude = magnitude * 10 + (c - '0');
    } else if (c != ' ') {
      return false;
    }
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace

std::vector<std::string_view> SplitCatalogueLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    const std::size_t feed = bytes.find('\n', begin);
    if (feed == std::string_view::npos) {
      lines.push_back(bytes.substr(begin));
      break;
    }
    std::size_t end = feed;
    if (end > begin && bytes[end - 1] == '\r') --end;
    lines.push_back(bytes.substr(begin, end - begin));
    begin = feed + 1;
  }
  return lines;
}

ReferenceRecord ReadReferenceRecord(std::string_view line) {
  ReferenceRecord record;
  record.name = TextAt(line, 0);
  record.picture = TextAt(line, kNameColumns + 1);
  int column = 2 * kNameColumns + 2;  // column 53, zero-based
  record.year_read = ReadNumber(line, column, 4, record.year);
  if (!record.year_read) return record;
  ++column;
  record.month_read = ReadNumber(line, column, 2, record.month);
  if (!record.month_read) return record;
  ++column;
  record.day_read = ReadNumber(line, column, 2, record.day);
  return record;
}

}  // namespace quill::test_support
