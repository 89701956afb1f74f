#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generated_catalogue.h"
#include "quill_fixture.h"

namespace quill::e2e {
namespace {

// Days from 1970-01-01 to a date, a day beyond its month's end running on
// into the next month (as the date list may write 1 February as 32
// January).
std::int64_t DaysOf(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return std::int64_t{era} * 146097 + day_of_era - 719468 + day - 1;
}

// A field as the CSV tables write it: quoted where a reader would lose a
// blank at either end.
std::string Field(const std::string& text) {
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return '"' + text + '"';
  return text;
}

// Per location, in the date list's order: its periods and the days they
// cover, read back from the date list that quill periods wrote.
struct Cut {
  std::string location;
  std::int64_t periods = 0;
  std::int64_t days = 0;
};

std::vector<Cut> CutsOf(const std::string& date_list) {
  std::vector<Cut> cuts;
  std::istringstream lines(date_list);
  for (std::string line; std::getline(lines, line);) {
    line.pop_back();  // the CR of CR LF
    if (line.size() == 45) {
      std::string name = line.substr(0, 25);
      name.erase(name.find_last_not_of(' ') + 1);
      cuts.push_back({name});
    } else if (line.size() == 21) {
      auto number = [&](std::size_t at, std::size_t width) {
        return std::stoi(line.substr(at, width));
      };
      ++cuts.back().periods;
      cuts.back().days += DaysOf(number(11, 4), number(16, 2), number(19, 2)) -
                          DaysOf(number(0, 4), number(5, 2), number(8, 2)) + 1;
    }
  }
  return cuts;
}

class ThresholdsTest : public QuillTest {};

// Every row must say what quill periods cuts at that threshold: the same
// periods, covering the same days, over all locations and for each.
TEST_F(ThresholdsTest, AgreesWithTheDateListsOfQuillPeriodsAtEveryThreshold) {
  std::ifstream example(QUILLANDERBY_EXAMPLE_CATALOGUE, std::ios::binary);
  std::vector<std::string> catalogues = {{std::istreambuf_iterator<char>(example), {}}};
  for (std::uint32_t seed = 11; seed <= 13; ++seed) {
    catalogues.push_back(GenerateCatalogue(seed, 800));
  }
  for (const std::string& catalogue : catalogues) {
    folder_.WriteFile("AllPictures.txt", catalogue);
    std::string totals = "days,periods,operating_days\n";
    std::string by_location = "location,days,periods,operating_days\n";
    std::map<std::string, std::string> rows_of;  // by location, in threshold order
    std::vector<std::string> order;
    for (int days = 2; days <= 30; ++days) {
      const RunOutcome periods = Quill({"periods", "--force", "--days", std::to_string(days)});
      ASSERT_TRUE(EndedWith(periods, 0));
      Cut all;
      for (const Cut& cut : CutsOf(folder_.ReadFile("DateList.txt").value())) {
        all.periods += cut.periods;
        all.days += cut.days;
        if (!rows_of.contains(cut.location)) order.push_back(cut.location);
        rows_of[cut.location] += Field(cut.location) + "," + std::to_string(days) + "," +
                                 std::to_string(cut.periods) + "," + std::to_string(cut.days) +
                                 "\n";
      }
      totals += std::to_string(days) + "," + std::to_string(all.periods) + "," +
                std::to_string(all.days) + "\n";
    }
    for (const std::string& location : order) by_location += rows_of[location];

    const RunOutcome outcome = Quill({"thresholds"});
    EXPECT_TRUE(EndedWith(outcome, 0));
    EXPECT_EQ(outcome.output, totals);
    EXPECT_EQ(outcome.diagnostics, "");
    EXPECT_EQ(Quill({"thresholds", ".", "--by-location"}).output, by_location);
  }
}

TEST_F(ThresholdsTest, WritesTheTableToAFileThatAppearsWhole) {
  folder_.MakeFolder("survey");
  folder_.WriteFile("survey/AllPictures.txt",
                    "Pond                      P1.JPG                    2016-03-01\r\n"
                    "Pond                      P2.JPG                    2016-03-11\r\n");
  const RunOutcome outcome = Quill({"thresholds", "survey", "-o", "thresholds.csv"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.output, "");
  std::string expected = "days,periods,operating_days\n";
  for (int days = 2; days <= 30; ++days) {
    expected += std::to_string(days) + (days < 10 ? ",2,2\n" : ",1,11\n");
  }
  EXPECT_EQ(folder_.ReadFile("thresholds.csv"), expected);
  EXPECT_TRUE(EndedWith(Quill({"thresholds", "survey", "-o", "thresholds.csv"}), 1));
}

TEST_F(ThresholdsTest, NamesTheFolderOfACatalogueThatCannotBeRead) {
  folder_.MakeFolder("empty");
  folder_.MakeFolder("bad");
  folder_.WriteFile("bad/AllPictures.txt",
                    "Pond                      P1.JPG                    2016-03-01\n"
                    "Pond                      P2.JPG                    2016-O3-02\n");
  const RunOutcome missing = Quill({"thresholds", "empty"});
  EXPECT_TRUE(EndedWith(missing, 1));
  EXPECT_EQ(missing.diagnostics,
            "quill: empty: AllPictures.txt was not found in this folder or cannot be read\n");
  const RunOutcome bad = Quill({"thresholds", "bad"});
  EXPECT_TRUE(EndedWith(bad, 1));
  EXPECT_EQ(bad.output, "");
  EXPECT_EQ(bad.diagnostics.rfind("quill: bad: AllPictures.txt, line 2: the month field", 0), 0U)
      << bad.diagnostics;
}

}  // namespace
}  // namespace quill::e2e
