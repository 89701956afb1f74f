#include "catalogue/record_fields.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "base/fatal_error.h"

namespace quill {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RejectField(NumberFieldKind kind, std::int64_t line_number) {
  const char* field = kind == NumberFieldKind::kYear    ? "year"
                      : kind == NumberFieldKind::kMonth ? "month"
                                                        : "day";
  throw FatalError(std::string(kCatalogueFileName) + ", line " + std::to_string(line_number) +
                   ": the " + field +
                   " field holds a character that is not a digit, a blank or a leading sign");
}

// A line is examined only up to column 62 (56 for the survey). A line that
// long is read in place; a shorter one is copied into a blank-filled row of
// that width first, which is the blank extension of a short line.
class PaddedLine {
 public:
  PaddedLine(std::string_view line, std::size_t columns) {
    if (line.size() >= columns) {
      data_ = line.data();
    } else {
      padded_.fill(' ');
      std::memcpy(padded_.data(), line.data(), line.size());
      data_ = padded_.data();
    }
  }
  // The row may point into itself, so it is never copied.
  PaddedLine(const PaddedLine&) = delete;
  PaddedLine& operator=(const PaddedLine&) = delete;
  ~PaddedLine() = default;

  const char* data() const { return data_; }

 private:
  std::array<char, kExaminedColumns> padded_;
  const char* data_;
};

// The separator after each field is never looked at.
void ReadTextFields(const char* line, std::size_t* position, CatalogueRecord& record) {
  std::memcpy(record.name.bytes.data(), line + kLocationColumn, kNameWidth);
  std::memcpy(record.picture.bytes.data(), line + kPictureColumn, kNameWidth);
  *position = kYearColumn;
}

// A comma ends a number field early, so the fields after it begin further
// left than their columns: each is read where the one before it ended.
void ReadField(const char* line, std::size_t* position, std::size_t width, std::int32_t* value,
               NumberFieldKind kind, std::int64_t line_number) {
  if (!ReadNumberField(line, position, width, value)) RejectField(kind, line_number);
}

}  // namespace

bool ReadNumberField(const char* line, std::size_t* position, std::size_t width,
                     std::int32_t* value) {
  const char* field = line + *position;
  const auto* comma = static_cast<const char*>(std::memchr(field, ',', width));
  const std::size_t span = comma != nullptr ? static_cast<std::size_t>(comma - field) : width;
  *position += comma != nullptr ? span + 1 : width;

  std::size_t at = 0;
  while (at < span && field[at] == ' ') ++at;
  bool negative = false;
  if (at < span && (field[at] == '-' || field[at] == '+')) {
    negative = field[at] == '-';
    ++at;
  }
  std::int32_t magnitude = 0;
  for (; at < span; ++at) {
    const char c = field[at];
    if (IsDigit(c)) {
      magnitude = magnitude * 10 + (c - '0');
    } else if (c != ' ') {
      return false;
    }
  }
  *value = negative ? -magnitude : magnitude;
  return true;
}

void ReadSurveyFieldsOfAnyLine(std::string_view line, std::int64_t line_number,
                               CatalogueRecord& record) {
  const PaddedLine padded(line, kSurveyColumns);
  std::size_t position = 0;
  ReadTextFields(padded.data(), &position, record);
  ReadField(padded.data(), &position, kYearWidth, &record.year, NumberFieldKind::kYear,
            line_number);
}

void ReadAllFieldsOfAnyLine(std::string_view line, std::int64_t line_number,
                            CatalogueRecord& record) {
  const PaddedLine padded(line, kExaminedColumns);
  const char* bytes = padded.data();
  std::size_t position = 0;
  ReadTextFields(bytes, &position, record);
  ReadField(bytes, &position, kYearWidth, &record.year, NumberFieldKind::kYear, line_number);
  ++position;
  ReadField(bytes, &position, kMonthWidth, &record.month, NumberFieldKind::kMonth, line_number);
  ++position;
  ReadField(bytes, &position, kDayWidth, &record.day, NumberFieldKind::kDay, line_number);
}

}  // namespace quill
