/*
 * Runs the survey pass over small catalogues held in memory and checks what it leaves in the
 * survey state. Catalogue turns a short list of names and dates into file content, which goes into
 * a memory folder as AllPictures.txt and is read through OpenCatalogue. One test compares the four
 * counts, which depend on neighbouring records; the other compares the table of locations, where a
 * name is one entry however often its pictures are interrupted.
 */
#include "catalogue/survey.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue_text.h"
#include "support/memory_folder.h"

namespace quill {
namespace {

using test_support::CatalogueLine;

// The default date lets a case about names alone be written as {"A"}; such cases all expect base
// year 2016.
struct Picture {
  std::string_view name;
  std::string_view date = "2016 05 01";
};

// Every record ends in a line feed, so the results can be joined with each other or with bare "\n"
// records. An empty list gives an empty file.
std::string Catalogue(const std::vector<Picture>& pictures) {
  std::string content;
  for (const Picture& picture : pictures)
    content += CatalogueLine(picture.name, picture.date) + "\n";
  return content;
}

// The state is new on each call, so no previous name or count carries over from one case to the
// next.
SurveyCounts Survey(const std::string& content) {
  test_support::MemoryFolder folder;
  folder.files["AllPictures.txt"] = content;
  const auto reader = OpenCatalogue(folder);
  SurveyState state;
  CatalogueRecord record;
  SurveyCatalogue(*reader, record, state);
  return state.counts;
}

TEST(Survey, Counts) {
  struct Case {
    std::string_view what;
    std::string content;
    // Counts changes of name, not distinct names: A, A, B, A, A is 3 runs.
    std::int32_t location_runs;
    std::int32_t pictures;
    // Starts at 1, so even an empty catalogue expects 1.
    std::int32_t longest_run;
    // The lowest year met, but at most 3000: years 3005 and 3100 leave it at 3000.
    std::int32_t base_year;
  };
  const Case cases[] = {
      {"A, A, B, B, B, C", Catalogue({{"A"}, {"A"}, {"B"}, {"B"}, {"B"}, {"C"}}), 3, 6, 3, 2016},
      {"one record", Catalogue({{"North gate"}}), 1, 1, 1, 2016},
      {"empty catalogue", "", 0, 0, 1, 3000},
      {"Lake then LAKE", Catalogue({{"Lake"}, {"LAKE"}}), 2, 2, 1, 2016},
      {"Lake then a leading blank", Catalogue({{"Lake"}, {" Lake"}}), 2, 2, 1, 2016},
      {"the longest run still open at the end", Catalogue({{"A"}, {"B"}, {"B"}, {"B"}}), 2, 4, 3,
       2016},
      {"one location in two stretches", Catalogue({{"A"}, {"A"}, {"B"}, {"A"}, {"A"}}), 3, 5, 2,
       2016},
      // Blank-named first records equal the starting previous name: no run,
      // and they lengthen the run that starts at 1.
      {"blank names first", Catalogue({{""}, {""}, {"A"}}), 1, 3, 3, 2016},
      {"empty lines are records with year 0", "\n\n" + Catalogue({{"A"}}) + "\n", 2, 4, 3, 0},
      {"all years after 3000", Catalogue({{"A", "3005 01 01"}, {"A", "3100 12 31"}}), 1, 2, 2,
       3000},
      {"year 0", Catalogue({{"A", "2017 01 01"}, {"A", "   0 01 01"}, {"A", "2015 01 01"}}), 1, 3,
       3, 0},
      {"negative years", Catalogue({{"A", "2017 01 01"}, {"B", "-016 01 01"}, {"C", "-999"}}), 3, 3,
       1, -999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SurveyCounts counts = Survey(c.content);
    EXPECT_EQ(counts.location_runs, c.location_runs);
    EXPECT_EQ(counts.pictures, c.pictures);
    EXPECT_EQ(counts.longest_run, c.longest_run);
    EXPECT_EQ(counts.base_year, c.base_year);
  }
}

TEST(Survey, CountsThePicturesOfEveryNameInOrderOfFirstOccurrence) {
  struct Case {
    std::string_view what;
    std::string content;
    // Names are full 25-byte fields, since NameText keeps the trailing blanks.
    std::vector<std::pair<std::string, std::int32_t>> names;
  };
  using test_support::Field25;
  const Case cases[] = {
      {"empty catalogue", "", {}},
      {"grouped",
       Catalogue({{"A"}, {"A"}, {"B"}, {"B"}, {"B"}, {"C"}}),
       {{Field25("A"), 2}, {Field25("B"), 3}, {Field25("C"), 1}}},
      {"stretches",
       Catalogue({{"A"}, {"B"}, {"A"}, {"A"}, {"C"}, {"B"}}),
       {{Field25("A"), 3}, {Field25("B"), 2}, {Field25("C"), 1}}},
      // Unlike the runs, blank-named first records are a name of their own.
      {"blank names first",
       Catalogue({{""}, {""}, {"A"}, {""}}),
       {{Field25(""), 3}, {Field25("A"), 1}}},
      {"Lake and LAKE",
       Catalogue({{"Lake"}, {"LAKE"}, {"Lake"}}),
       {{Field25("Lake"), 2}, {Field25("LAKE"), 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::MemoryFolder folder;
    folder.files["AllPictures.txt"] = c.content;
    const auto reader = OpenCatalogue(folder);
    SurveyState state;
    CatalogueRecord record;
    SurveyCatalogue(*reader, record, state);
    std::vector<std::pair<std::string, std::int32_t>> names;
    for (std::size_t l = 0; l < state.locations.size(); ++l) {
      names.emplace_back(test_support::NameText(state.locations[l].name),
                         state.locations[l].picture_count);
    }
    // Comparing whole vectors checks order, names and totals together: A, B, A, A, C, B must give
    // A 3, B 2, C 1.
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace quill
