#include "run/console_dialogue.h"

#include <string>

#include "base/fatal_error.h"
#include "dates/gap_threshold.h"
#include "run/answer_reader.h"
#include "run/console.h"
#include "run/item_line.h"

namespace quill {

void ShowBanner(Console& console) {
  // The four trailing blanks are kept byte for byte; they must not be "fixed".
  console.WriteLine("Program Quillanderby, Version 1.5, March 6, 2017    ");
  console.WriteLine(ComposeItemLine({}));
}

void ShowSurveyCounts(Console& console, std::int32_t location_runs, std::int32_t pictures,
                      std::int32_t longest_run) {
  console.WriteLine(ComposeItemLine({"There are ", location_runs, " locations"}));
  console.WriteLine(ComposeItemLine({"Number of pictures = ", pictures}));
  console.WriteLine(
      ComposeItemLine({"The maximum number of pictures at a location is ", longest_run}));
  console.WriteLine(ComposeItemLine({}));
}

std::int32_t AskGapThreshold(Console& console) {
  console.WriteLine(ComposeItemLine(
      {" Enter the number of days between pictures to create new start-stop dates"}));
  console.WriteLine(ComposeItemLine({" The number of days must be 1 < days < 31"}));
  // The last value given: 0 until an answer gives one.
  std::int32_t gap_threshold = 0;
  for (;;) {
    if (const auto value = ReadAnswer(console)) gap_threshold = *value;
    if (IsGapThresholdAccepted(gap_threshold)) return gap_threshold;
    console.WriteLine(ComposeItemLine(
        {"The number of days between pictures must be 1 < days < 31 ... Try again"}));
  }
}

void ReportSuccess(Console& console) {
  // "termniate" is kept byte for byte; it must not be "fixed".
  console.WriteLine(
      ComposeItemLine({"SUCCESS: DateList.txt created ... press Enter to termniate"}));
}

void ReportCatalogueMissing(Console& console) {
  // "TEMINATING" and "termniate" are kept byte for byte; they must not be "fixed".
  console.WriteLine(
      ComposeItemLine({" AllPictures.txt was not found in this folder ... TEMINATING"}));
  console.WriteLine(ComposeItemLine({" FAILED ... press Enter to termniate"}));
}

void WaitForEnter(Console& console) {
  std::string line;
  if (!console.ReadLine(line)) throw FatalError("standard input ended before Enter was pressed");
}

}  // namespace quill
