// Runs that end at a console read: the end of standard input while the
// question waits for an answer or the run waits for Enter, and an answer
// that is not a number.

#include <optional>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

struct DialogueEndCase {
  const char* name;
  std::string input;
  std::string output_after_question;
  // What "DateList.txt" holds afterwards; an earlier one stands there first.
  std::string date_list;
};

void PrintTo(const DialogueEndCase& test, std::ostream* out) { *out << test.name; }

std::vector<DialogueEndCase> DialogueEnds() {
  const std::string retry(kRetry);
  const std::string success(kSuccess);
  return {
      {"EndOfInputAtTheQuestion", "", "", EarlierDateList()},
      {"EndOfInputAfterBlankLines", "\n  \t \n\n", "", EarlierDateList()},
      {"EndOfInputAfterRetries", "40\n,\n", retry + retry, EarlierDateList()},
      {"AnswerThatIsNotANumber", "seven\n7\n\n", "", EarlierDateList()},
      // The date list is complete and closed before the wait for Enter.
      {"EndOfInputAtTheFinalWait", "7\n", success, SeasonDateListAt7()},
      {"AnswerWithoutLineFeedThenEndOfInput", "7", success, SeasonDateListAt7()},
  };
}

class DialogueEnd : public EndToEndTest, public ::testing::WithParamInterface<DialogueEndCase> {};

TEST_P(DialogueEnd, EndsWithStatus127) {
  const DialogueEndCase& run = GetParam();
  WriteCatalogue(SeasonCatalogue());
  WriteDateList(EarlierDateList());
  ExpectRun(Run(run.input), {UpToQuestion(kSeasonRuns, kSeasonPictures, kSeasonLongestRun) +
                                 run.output_after_question,
                             127, run.date_list});
}

INSTANTIATE_TEST_SUITE_P(Season, DialogueEnd, ::testing::ValuesIn(DialogueEnds()), CaseName());

}  // namespace
}  // namespace quill::e2e
