#pragma once

#include <cstdint>

namespace quill {

class Console;

// Every line the program shows and every answer it reads.
void ShowBanner(Console& console);
void ShowSurveyCounts(Console& console, std::int32_t location_runs, std::int32_t pictures,
                      std::int32_t longest_run);
// Asks until an answer gives a value from 2 to 30, and returns it. An answer
// without a value leaves the last value given as it was (0 before the
// first), so it is asked again unless that value was accepted.
std::int32_t AskGapThreshold(Console& console);
void ReportSuccess(Console& console);
void ReportCatalogueMissing(Console& console);
// Reads one line, whatever it holds; throws FatalError at the end of input.
void WaitForEnter(Console& console);

}  // namespace quill
