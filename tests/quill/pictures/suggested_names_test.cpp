#include "quill/pictures/suggested_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quill {
namespace {

// The suggestions, case by case: the names of a source's locations, and
// each one's suggested short name, in ascending byte order of the names.
struct SuggestionCase {
  const char* name;
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> suggested;
};

class SuggestedNamesTest : public ::testing::TestWithParam<SuggestionCase> {};

TEST_P(SuggestedNamesTest, FitTheColumnsAndDiffer) {
  std::vector<std::pair<std::string, std::string>> suggested;
  for (const SuggestedName& entry : SuggestShortNames(GetParam().names)) {
    suggested.emplace_back(entry.name, entry.short_name);
  }
  EXPECT_EQ(suggested, GetParam().suggested);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestedNamesTest,
    ::testing::Values(
        SuggestionCase{"NamesThatFitKeepThemselves",
                       {"Pond", "Gate", "Alder brook trail camera"},
                       {{"Alder brook trail camera", "Alder brook trail camera"},
                        {"Gate", "Gate"},
                        {"Pond", "Pond"}}},
        SuggestionCase{"ALongNameIsCut",
                       {"Northern ridge camera station 4"},
                       {{"Northern ridge camera station 4", "Northern ridge camera sta"}}},
        // A cut that leaves a blank at the end loses it.
        SuggestionCase{"ACutLosesTheBlankItLeaves",
                       {"Northern ridge camera and more"},
                       {{"Northern ridge camera and more", "Northern ridge camera and"}}},
        SuggestionCase{"CutsThatAreAlikeGetSuffixes",
                       {"Northern ridge camera station 5", "Northern ridge camera station 4"},
                       {{"Northern ridge camera station 4", "Northern ridge camera s~1"},
                        {"Northern ridge camera station 5", "Northern ridge camera s~2"}}},
        // Agouti's 36-byte UUIDs differ in their first 25 bytes.
        SuggestionCase{
            "IdsCutToTheirFirstBytes",
            {"0b8e7c2e-5a41-4ad4-8e55-93e2a8c1f0a1", "7d1b3f44-2c9e-4b1a-a7f3-0c5d8e9b2a6f"},
            {{"0b8e7c2e-5a41-4ad4-8e55-93e2a8c1f0a1", "0b8e7c2e-5a41-4ad4-8e55-9"},
             {"7d1b3f44-2c9e-4b1a-a7f3-0c5d8e9b2a6f", "7d1b3f44-2c9e-4b1a-a7f3-0"}}},
        // The name written as it is keeps itself; the one that a blank at
        // its end would merge with it is told apart.
        SuggestionCase{"NamesAlikeButForBlanks",
                       {"Gate", "Gate ", "Pond  "},
                       {{"Gate", "Gate"}, {"Gate ", "Gate~1"}, {"Pond  ", "Pond  "}}},
        SuggestionCase{"ACutAlikeWithANameThatFits",
                       {"Northern ridge camera sta", "Northern ridge camera station 4"},
                       {{"Northern ridge camera sta", "Northern ridge camera sta"},
                        {"Northern ridge camera station 4", "Northern ridge camera s~1"}}},
        // A suffix that another location's own name holds is passed over.
        SuggestionCase{"ASuffixTakenAlreadyIsPassedOver",
                       {"Gate~1", "Gate", "Gate "},
                       {{"Gate", "Gate"}, {"Gate ", "Gate~2"}, {"Gate~1", "Gate~1"}}},
        // The cut never falls inside a UTF-8 character: "\xC3\xBC" takes
        // bytes 23 and 24, and the room for "~1" would cut between them.
        SuggestionCase{"CutsAreUtf8Safe",
                       {"Beim alten Forsthaus N\xC3\xBC"
                        "d 2",
                        "Beim alten Forsthaus N\xC3\xBC"
                        "d 1"},
                       {{"Beim alten Forsthaus N\xC3\xBC"
                         "d 1",
                         "Beim alten Forsthaus N~1"},
                        {"Beim alten Forsthaus N\xC3\xBC"
                         "d 2",
                         "Beim alten Forsthaus N~2"}}},
        SuggestionCase{"TenAndMoreAlike",
                       {"Camera trap station number 01", "Camera trap station number 02",
                        "Camera trap station number 03", "Camera trap station number 04",
                        "Camera trap station number 05", "Camera trap station number 06",
                        "Camera trap station number 07", "Camera trap station number 08",
                        "Camera trap station number 09", "Camera trap station number 10"},
                       {{"Camera trap station number 01", "Camera trap station num~1"},
                        {"Camera trap station number 02", "Camera trap station num~2"},
                        {"Camera trap station number 03", "Camera trap station num~3"},
                        {"Camera trap station number 04", "Camera trap station num~4"},
                        {"Camera trap station number 05", "Camera trap station num~5"},
                        {"Camera trap station number 06", "Camera trap station num~6"},
                        {"Camera trap station number 07", "Camera trap station num~7"},
                        {"Camera trap station number 08", "Camera trap station num~8"},
                        {"Camera trap station number 09", "Camera trap station num~9"},
                        {"Camera trap station number 10", "Camera trap station nu~10"}}}),
    [](const ::testing::TestParamInfo<SuggestionCase>& test) {
      return std::string(test.param.name);
    });

}  // namespace
}  // namespace quill
