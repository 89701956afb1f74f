// Whole runs on good catalogues: every byte of standard output and of the
// date list, and the exit status.

#include <optional>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

struct WholeRunCase {
  const char* name;
  std::string catalogue;
  std::optional<std::string> earlier_date_list;
  std::string input;
  Expected expected;
};

void PrintTo(const WholeRunCase& test, std::ostream* out) { *out << test.name; }

std::vector<WholeRunCase> SeasonRuns() {
  const std::string asked = UpToQuestion(kSeasonRuns, kSeasonPictures, kSeasonLongestRun);
  const std::string done = asked + kSuccess;
  const std::string retry(kRetry);
  std::string longer_earlier_list;
  for (int copy = 0; copy < 3; ++copy) longer_earlier_list += SeasonDateListAt30();
  return {
      {"LineFeedLineEnds", SeasonCatalogue(), {}, "7\n\n", {done, 0, SeasonDateListAt7()}},
      {"CarriageReturnLineFeedLineEnds",
       WithCrLf(SeasonCatalogue()),
       {},
       "7\n\n",
       {done, 0, SeasonDateListAt7()}},
      // 40 is out of range (its line's 5 is never read), a comma gives no
      // value, an empty line is passed over while waiting for the 7.
      {"RetriesUntilAnAnswerIsAccepted",
       SeasonCatalogue(),
       {},
       "40 5\n,\n\n7\n\n",
       {asked + retry + retry + kSuccess, 0, SeasonDateListAt7()}},
      {"AnswerAndEnterEndingInCrLf",
       SeasonCatalogue(),
       {},
       "7\r\n\r\n",
       {done, 0, SeasonDateListAt7()}},
      // The CR of a CR LF line end is no part of the answer: a line of CR
      // LF alone is blank and passed over, and "7*" before CR LF is a
      // repeat factor with nothing after it, an answer without a value (a
      // CR kept would end the run, as no answer may begin with one).
      {"BlankCrLfLineAtTheQuestion",
       SeasonCatalogue(),
       {},
       "\r\n7\r\n\r\n",
       {done, 0, SeasonDateListAt7()}},
      {"RepeatFactorBeforeCrLfGivesNoValue",
       SeasonCatalogue(),
       {},
       "7*\r\n7\r\n\r\n",
       {asked + retry + kSuccess, 0, SeasonDateListAt7()}},
      {"EnterAsALastLineWithoutLineFeed",
       SeasonCatalogue(),
       {},
       "7\nbye",
       {done, 0, SeasonDateListAt7()}},
      {"ThresholdOf30", SeasonCatalogue(), {}, "30\n\n", {done, 0, SeasonDateListAt30()}},
      {"EarlierLongerDateListLeavesNoTail",
       SeasonCatalogue(),
       longer_earlier_list,
       "7\n\n",
       {done, 0, SeasonDateListAt7()}},
  };
}

class WholeRun : public EndToEndTest, public ::testing::WithParamInterface<WholeRunCase> {};

TEST_P(WholeRun, WritesTheDialogueAndTheDateList) {
  const WholeRunCase& run = GetParam();
  WriteCatalogue(run.catalogue);
  if (run.earlier_date_list) WriteDateList(*run.earlier_date_list);
  ExpectRun(Run(run.input), run.expected);
}

INSTANTIATE_TEST_SUITE_P(Season, WholeRun, ::testing::ValuesIn(SeasonRuns()), CaseName());

TEST_F(EndToEndTest, WorkedExampleBlockByteForByte) {
  // North gate: every week from 5 March to 12 April and from 1 October to
  // 23 November 2016, nothing in between.
  std::string catalogue;
  for (const char* date :
       {"2016-03-05", "2016-03-11", "2016-03-18", "2016-03-25", "2016-04-01", "2016-04-08",
        "2016-04-12", "2016-10-01", "2016-10-08", "2016-10-15", "2016-10-22", "2016-10-29",
        "2016-11-05", "2016-11-12", "2016-11-19", "2016-11-23"}) {
    catalogue += Picture("North gate", "IMG.JPG", date);
  }
  WriteCatalogue(catalogue);
  // 16 blanks between "gate" and "000000": 15 fill the name, 1 is column 26.
  const std::string block =
      "North gate                000000 0000000 0000\r\n"
      "  2\r\n"
      "2016  3  5 2016  4 12\r\n"
      "2016 10  1 2016 11 23\r\n";
  ASSERT_EQ(block.size(), 98U);
  ExpectRun(Run("7\n\n"), {UpToQuestion(1, 16, 16) + kSuccess, 0, block});
}

TEST_F(EndToEndTest, OneRecordGivesOnePeriodOfOneDay) {
  WriteCatalogue(Picture("Harbour Lighthouse", "pier_dawn.jpg", "2017-07-14"));
  ExpectRun(Run("7\n\n"),
            {UpToQuestion(1, 1, 1) + kSuccess, 0,
             Header("Harbour Lighthouse") + PeriodCount(1) + Period(2017, 7, 14, 2017, 7, 14)});
}

TEST_F(EndToEndTest, EmptyCatalogueGivesAnEmptyDateList) {
  WriteCatalogue("");
  WriteDateList(SeasonDateListAt7());
  // The count lines spelled out: 0, 0 and a longest run of 1.
  const std::string output = kBanner +
                             " There are             0  locations\r\n"
                             " Number of pictures =             0\r\n"
                             " The maximum number of pictures at a location is             1\r\n"
                             "\r\n" +
                             kQuestion + kSuccess;
  ExpectRun(Run("7\n\n"), {output, 0, ""});
}

}  // namespace
}  // namespace quill::e2e
