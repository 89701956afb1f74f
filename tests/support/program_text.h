#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The bytes the program reads and writes, spelled out once for every test,
// benchmark and fuzz target: the catalogue lines it reads, the console lines
// it shows, the date list lines it writes. Every line the program writes
// ends with CR LF. Header-only and built on the standard library alone, so
// that the end-to-end tests, which run the program and link none of it, use
// it as well.
namespace quill::test_support {

// --- Fields ------------------------------------------------------------------

// A text field of the catalogue or the date list: the text (at most 25
// bytes, any byte values), blanks up to 25 columns.
inline std::string Field25(std::string_view text) {
  constexpr std::size_t kWidth = 25;
  if (text.size() > kWidth) throw std::invalid_argument("a text field holds 25 bytes");
  std::string field(text);
  field.resize(kWidth, ' ');
  return field;
}

// An integer field as the program writes it: right-aligned in `width`
// columns, a minus sign when negative, asterisks when too wide.
inline std::string IntegerField(std::int64_t value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

// --- Catalogue ---------------------------------------------------------------

// A catalogue line without its line end: the name in columns 1-25 and the
// picture field in columns 27-51, each padded with blanks, blanks in columns
// 26 and 52, then `from_column_53` (the date, normally, and whatever follows).
inline std::string CatalogueLine(std::string_view name, std::string_view from_column_53,
                                 std::string_view picture = "IMG_0001.JPG") {
  return Field25(name) + ' ' + Field25(picture) + ' ' + std::string(from_column_53);
}

// The same line for the picture `picture`, with `line_end` after it.
inline std::string Picture(std::string_view name, std::string_view picture,
                           std::string_view from_column_53, std::string_view line_end = "\n") {
  return CatalogueLine(name, from_column_53, picture) + std::string(line_end);
}

// The same text with every LF replaced by CR LF.
inline std::string WithCrLf(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// --- Console -----------------------------------------------------------------

// The banner line and the empty line after it.
inline const std::string kBanner =
    "Program Quillanderby, Version 1.5, March 6, 2017    \r\n"
    "\r\n";
// The question line and the rule line.
inline const std::string kQuestion =
    "  Enter the number of days between pictures to create new start-stop dates\r\n"
    "  The number of days must be 1 < days < 31\r\n";
inline const std::string kRetry =
    " The number of days between pictures must be 1 < days < 31 ... Try again\r\n";
inline const std::string kSuccess =
    " SUCCESS: DateList.txt created ... press Enter to termniate\r\n";
// The two lines of the missing-catalogue message.
inline const std::string kMissing =
    "  AllPictures.txt was not found in this folder ... TEMINATING\r\n"
    "  FAILED ... press Enter to termniate\r\n";

// The three count lines of the survey and the empty line after them.
inline std::string Counts(std::int64_t location_runs, std::int64_t pictures,
                          std::int64_t longest_run) {
  return " There are  " + IntegerField(location_runs, 12) + "  locations\r\n" +
         " Number of pictures =  " + IntegerField(pictures, 12) + "\r\n" +
         " The maximum number of pictures at a location is  " + IntegerField(longest_run, 12) +
         "\r\n\r\n";
}

// Everything a normal run shows up to and including the rule line.
inline std::string UpToQuestion(std::int64_t location_runs, std::int64_t pictures,
                                std::int64_t longest_run) {
  return kBanner + Counts(location_runs, pictures, longest_run) + kQuestion;
}

// --- Date list ---------------------------------------------------------------

// A header line: the name padded with blanks to 25 bytes, then the constants.
inline std::string Header(std::string_view name) {
  return Field25(name) + " 000000 0000000 0000\r\n";
}

inline std::string PeriodCount(std::int64_t count) { return IntegerField(count, 3) + "\r\n"; }

// One period line: start year, month, day, stop year, month, day.
inline std::string Period(std::int64_t start_year, std::int64_t start_month, std::int64_t start_day,
                          std::int64_t stop_year, std::int64_t stop_month, std::int64_t stop_day) {
  return IntegerField(start_year, 4) + ' ' + IntegerField(start_month, 2) + ' ' +
         IntegerField(start_day, 2) + ' ' + IntegerField(stop_year, 4) + ' ' +
         IntegerField(stop_month, 2) + ' ' + IntegerField(stop_day, 2) + "\r\n";
}

}  // namespace quill::test_support
