#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "catalogue/catalogue_record.h"

namespace quill {

// Which number field failed, for the diagnostic.
enum class NumberFieldKind { kYear, kMonth, kDay };

// Reads one number field of `width` columns starting at `*position` of a line
// that holds at least `width` bytes from there. Only the blank (32) is a
// blank. A comma within the field ends it early and is consumed with it.
// Advances `*position` past the field. Returns false on any byte that is not
// a digit, a blank, one leading sign or that comma.
bool ReadNumberField(const char* line, std::size_t* position, std::size_t width,
                     std::int32_t* value);

// The survey read and the filing read (ReadSurveyFields and ReadAllFields,
// below) for any line: blank extension, commas, signs, blanks inside the
// digits. The two reads take the common line (long enough, every number
// column a digit) in place themselves and hand every other line to these.
void ReadSurveyFieldsOfAnyLine(std::string_view line, std::int64_t line_number,
                               CatalogueRecord& record);
void ReadAllFieldsOfAnyLine(std::string_view line, std::int64_t line_number,
                            CatalogueRecord& record);

// The common line read in place: long enough, every number column a digit,
// each field in the columns of catalogue_format.h.
namespace common_line {

// The value of the four year columns when all four are digits, else -1. A
// field of digits holds no comma, blank or sign, so its digits are its value.
// The bytes are tested and combined four at a time (on a little-endian
// machine; one by one elsewhere).
inline std::int32_t ReadFourDigits(const char* at) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, at, sizeof v);
    // Every byte 0x30 to 0x39: high half 3, and no carry out of the low half
    // when 6 is added to it.
    if ((v & 0xF0F0F0F0U) != 0x30303030U || ((v + 0x06060606U) & 0xF0F0F0F0U) != 0x30303030U) {
      return -1;
    }
    const std::uint32_t d = v - 0x30303030U;
    const std::uint32_t pairs = d * 10 + (d >> 8);  // bytes 0 and 2: the two-digit halves
    return static_cast<std::int32_t>((pairs & 0xFFU) * 100 + ((pairs >> 16) & 0xFFU));
  } else {
    std::int32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned digit = static_cast<unsigned char>(at[i]) - 48U;
      if (digit > 9) return -1;
      value = value * 10 + static_cast<std::int32_t>(digit);
    }
    return value;
  }
}

inline std::int32_t ReadTwoDigits(const char* at) {
  const unsigned d0 = static_cast<unsigned char>(at[0]) - 48U;
  const unsigned d1 = static_cast<unsigned char>(at[1]) - 48U;
  if (d0 > 9 || d1 > 9) return -1;
  return static_cast<std::int32_t>(d0 * 10 + d1);
}

// The date of the line into `record` when its eight digit columns (year,
// month, day) all hold digits; false otherwise. The eight bytes are gathered
// into one word, then tested and combined eight at a time as ReadFourDigits
// does four (on a little-endian machine; field by field elsewhere).
inline bool ReadDigitDate(const char* line, CatalogueRecord& record) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::memcpy(&year, line + kYearColumn, sizeof year);
    std::memcpy(&month, line + kMonthColumn, sizeof month);
    std::memcpy(&day, line + kDayColumn, sizeof day);
    const std::uint64_t v = year | std::uint64_t{month} << 32 | std::uint64_t{day} << 48;
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
    // No carry crosses a byte once every high half is 3.
    if ((((v & kHighHalves) ^ kZeros) | (((v + 0x0606060606060606ULL) & kHighHalves) ^ kZeros)) !=
        0) {
      return false;
    }
    const std::uint64_t d = v - kZeros;
    // Bytes 0, 2, 4 and 6: the two halves of the year, the month, the day.
    const std::uint64_t pairs = d * 10 + (d >> 8);
    record.year = static_cast<std::int32_t>((pairs & 0xFFU) * 100 + ((pairs >> 16) & 0xFFU));
    record.month = static_cast<std::int32_t>((pairs >> 32) & 0xFFU);
    record.day = static_cast<std::int32_t>((pairs >> 48) & 0xFFU);
    return true;
  } else {
    const std::int32_t year = ReadFourDigits(line + kYearColumn);
    const std::int32_t month = ReadTwoDigits(line + kMonthColumn);
    const std::int32_t day = ReadTwoDigits(line + kDayColumn);
    if ((year | month | day) < 0) return false;
    record.year = year;
    record.month = month;
    record.day = day;
    return true;
  }
}

inline void CopyTextFields(const char* bytes, CatalogueRecord& record) {
  NameField::CopyInPieces(bytes + kLocationColumn, record.name.bytes.data());
  std::memcpy(record.picture.bytes.data(), bytes + kPictureColumn, kNameWidth);
}

}  // namespace common_line

// Fills name, picture field and year from columns 1 to 56 (the survey read).
// `line_number` only names the line in the diagnostic; throws FatalError on a
// bad year. Inline: it runs once per line.
inline void ReadSurveyFields(std::string_view line, std::int64_t line_number,
                             CatalogueRecord& record) {
  if (line.size() >= kSurveyColumns) {
    const std::int32_t year = common_line::ReadFourDigits(line.data() + kYearColumn);
    if (year >= 0) {
      common_line::CopyTextFields(line.data(), record);
      record.year = year;
      return;
    }
  }
  ReadSurveyFieldsOfAnyLine(line, line_number, record);
}

// Fills every field of the record (the filing read); throws FatalError on a
// bad year, month or day.
inline void ReadAllFields(std::string_view line, std::int64_t line_number,
                          CatalogueRecord& record) {
  if (line.size() >= kExaminedColumns && common_line::ReadDigitDate(line.data(), record)) {
    common_line::CopyTextFields(line.data(), record);
    return;
  }
  ReadAllFieldsOfAnyLine(line, line_number, record);
}

}  // namespace quill
