#pragma once

#include <string>
#include <string_view>

// The bytes the program reads and writes, spelled out for the tests: the
// catalogue lines it reads, the console lines it shows, the date list lines
// it writes. Every line the program writes ends with CR LF.
namespace quill::e2e {

// --- Catalogue ---------------------------------------------------------------

// One catalogue line: the name in columns 1-25 and the picture field in
// columns 27-51, each padded with blanks to 25 bytes (each at most 25 bytes,
// any byte values), blanks in columns 26 and 52, `from_column_53` (the date,
// normally) from column 53 on, then `line_end`.
std::string Picture(std::string_view name, std::string_view picture,
                    std::string_view from_column_53, std::string_view line_end = "\n");

// The same text with every LF replaced by CR LF.
std::string WithCrLf(std::string_view text);

// --- Console -----------------------------------------------------------------

// The banner line and the empty line after it.
inline constexpr std::string_view kBanner =
    "Program Quillanderby, Version 1.5, March 6, 2017    \r\n"
    "\r\n";
// The question line and the rule line.
inline constexpr std::string_view kQuestion =
    "  Enter the number of days between pictures to create new start-stop dates\r\n"
    "  The number of days must be 1 < days < 31\r\n";
inline constexpr std::string_view kRetry =
    " The number of days between pictures must be 1 < days < 31 ... Try again\r\n";
inline constexpr std::string_view kSuccess =
    " SUCCESS: DateList.txt created ... press Enter to termniate\r\n";
inline constexpr std::string_view kMissing =
    "  AllPictures.txt was not found in this folder ... TEMINATING\r\n"
    "  FAILED ... press Enter to termniate\r\n";

// The three count lines of the survey and the empty line after them.
std::string Counts(int location_runs, int pictures, int longest_run);

// Everything a normal run shows up to and including the rule line.
std::string UpToQuestion(int location_runs, int pictures, int longest_run);

// --- Date list ---------------------------------------------------------------

// A header line: the name padded with blanks to 25 bytes, then the constants.
std::string Header(std::string_view name);
// The count line and one line per period are written by these; each period
// is start year, month, day, stop year, month, day.
std::string PeriodCount(int count);
std::string Period(int start_year, int start_month, int start_day, int stop_year, int stop_month,
                   int stop_day);

}  // namespace quill::e2e
