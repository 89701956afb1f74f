#pragma once

#include <string>

namespace quill::test_support {

// The lines of the console dialogue as the user sees them, each with its
// CR LF.
inline const std::string kBannerLine = "Program Quillanderby, Version 1.5, March 6, 2017    \r\n";
inline const std::string kEmptyLine = "\r\n";
inline const std::string kQuestionLine =
    "  Enter the number of days between pictures to create new start-stop dates\r\n";
inline const std::string kRuleLine = "  The number of days must be 1 < days < 31\r\n";
inline const std::string kRetryLine =
    " The number of days between pictures must be 1 < days < 31 ... Try again\r\n";
inline const std::string kSuccessLine =
    " SUCCESS: DateList.txt created ... press Enter to termniate\r\n";
inline const std::string kFirstMissingLine =
    "  AllPictures.txt was not found in this folder ... TEMINATING\r\n";
inline const std::string kSecondMissingLine = "  FAILED ... press Enter to termniate\r\n";

// The three count lines and the empty line after them.
inline std::string CountLines(const std::string& runs, const std::string& pictures,
                              const std::string& longest_run) {
  auto field = [](const std::string& digits) {
    return std::string(12 - digits.size(), ' ') + digits;
  };
  return " There are  " + field(runs) + "  locations\r\n" +
         " Number of pictures =  " + field(pictures) + "\r\n" +
         " The maximum number of pictures at a location is  " + field(longest_run) + "\r\n" +
         kEmptyLine;
}

}  // namespace quill::test_support
