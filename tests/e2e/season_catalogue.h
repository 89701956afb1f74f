#pragma once

#include <string>

#include "support/program_text.h"

namespace quill::e2e {

using namespace test_support;  // NOLINT(google-build-using-namespace)

// A small catalogue of one season, shared by the suites: five locations in
// ten stretches, pictures out of date order, two dates that share a day
// number, a picture of year 0, a blank-named location, a name of 25
// characters and an empty line at the end. The survey shows 10 location
// runs, 17 pictures and a longest run of 3.
const std::string& SeasonCatalogue();
inline constexpr int kSeasonRuns = 10;
inline constexpr int kSeasonPictures = 17;
inline constexpr int kSeasonLongestRun = 3;

// Its date list for a threshold of 7 days, and for 30 days.
const std::string& SeasonDateListAt7();
const std::string& SeasonDateListAt30();

// A date list that an earlier run left, for the runs that must keep it.
const std::string& EarlierDateList();

}  // namespace quill::e2e
