#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

using CommandLineTest = QuillTest;

TEST_F(CommandLineTest, VersionIsTheProjectsOwn) {
  const RunOutcome outcome = Quill({"--version"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.output, "quill " QUILL_VERSION "\n");
  EXPECT_EQ(outcome.diagnostics, "");
}

TEST_F(CommandLineTest, HelpGoesToStandardOutputAndSucceeds) {
  const RunOutcome outcome = Quill({"--help"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_NE(outcome.output.find("Usage: quill"), std::string::npos) << outcome.output;
  EXPECT_EQ(outcome.diagnostics, "");
  // The steps of a survey in their order, each with its example.
  std::size_t at = 0;
  for (const char* step :
       {"1. catalogue", "quill catalogue photos", "2. thresholds", "quill thresholds", "3. periods",
        "quill periods --days 7", "4. export", "quill export cttable", "or chart", "quill chart"}) {
    at = outcome.output.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << " is not in its place:\n" << outcome.output;
  }
}

// Every command line that cannot be run ends with status 2, a message that
// begins with "quill: " and a pointer to --help, and nothing on standard
// output.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
};

class UsageErrorTest : public QuillTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_F(CommandLineTest, NamesTheCommandsForAWordThatIsNone) {
  const RunOutcome outcome = Quill({"catalog", "photos", "."});
  EXPECT_TRUE(EndedWith(outcome, 2));
  EXPECT_EQ(outcome.diagnostics.substr(0, outcome.diagnostics.find('\n')),
            "quill: there is no command 'catalog'; the commands are catalogue, periods, "
            "thresholds, export, chart, split-deployments");
}

TEST_P(UsageErrorTest, EndsWithStatusTwo) {
  const RunOutcome outcome = Quill(GetParam().arguments);
  EXPECT_TRUE(EndedWith(outcome, 2));
  EXPECT_EQ(outcome.output, "");
  EXPECT_NE(outcome.diagnostics.find("--help"), std::string::npos) << outcome.diagnostics;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageErrorTest,
                         ::testing::Values(UsageCase{"NoCommand", {}},
                                           UsageCase{"UnknownCommand", {"catalog"}},
                                           UsageCase{"UnknownOption", {"--days", "7"}}),
                         [](const ::testing::TestParamInfo<UsageCase>& test) {
                           return std::string(test.param.name);
                         });

// Every command opens its output before it reads anything: a file it may
// not replace, or one it cannot make, is refused before any work, even when
// what it would read is missing too.
TEST_F(CommandLineTest, EveryCommandOpensItsOutputBeforeItReadsAnything) {
  folder_.WriteFile("DateList.txt", "an earlier date list\r\n");
  const struct {
    std::vector<std::string> arguments;
    std::string refusal;
  } cases[] = {
      {{"catalogue", "camtrapr", "none.csv", "-o", "missing/AllPictures.txt"},
       "missing/AllPictures.txt cannot be created"},
      {{"thresholds", "-o", "missing/thresholds.csv"}, "missing/thresholds.csv cannot be created"},
      {{"export", "periods", "none", "-o", "missing/periods.csv"},
       "missing/periods.csv cannot be created"},
      {{"chart", "none", "-o", "missing/DateList.svg"}, "missing/DateList.svg cannot be created"},
      {{"periods", "--days", "7"}, ".: ./DateList.txt exists already; --force replaces it"},
  };
  for (const auto& c : cases) {
    const RunOutcome outcome = Quill(c.arguments);
    EXPECT_TRUE(EndedWith(outcome, 1)) << c.arguments[0];
    EXPECT_EQ(outcome.diagnostics.rfind("quill: " + c.refusal, 0), 0U) << outcome.diagnostics;
  }
  EXPECT_EQ(folder_.ReadFile("DateList.txt"), "an earlier date list\r\n");
}

}  // namespace
}  // namespace quill::e2e
