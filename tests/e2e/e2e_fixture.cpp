/*
 * Builds the command line from two environment variables, runs the program in the test's folder
 * and compares what the run leaves with what the test expects. The command is worked out once and
 * shared by all tests, with the program as its last word, which SetUp relies on. WriteCatalogue
 * keeps a copy of the bytes, and ExpectCatalogueUnchanged compares the file with that copy after
 * the run. ExpectRun goes through the single checks in turn, and a failure in one does not stop
 * the next.
 */
#include "e2e_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace quill::e2e {
namespace {

// A null text gives no words. There is no quoting: a launcher path that contains a blank comes
// apart into two words.
std::vector<std::string> SplitOnBlanks(const char* text) {
  std::vector<std::string> words;
  std::istringstream stream(text != nullptr ? text : "");
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> CommandFromEnvironment() {
  const char* program = std::getenv("QUILLANDERBY_PROGRAM");
  // An empty value counts as not set, which leaves the command empty for SetUp to report.
  if (program == nullptr || *program == '\0') return {};
  // With the launcher "wine" and the program "build/q", run from /src, the command is {"wine",
  // "/src/build/q"}.
  std::vector<std::string> command = SplitOnBlanks(std::getenv("QUILLANDERBY_LAUNCHER"));
  command.push_back(std::filesystem::absolute(program).string());
  return command;
}

}  // namespace

const std::vector<std::string>& ProgramCommand() {
  // The environment is read at the first call only; a later change to it has no effect.
  static const std::vector<std::string> command = CommandFromEnvironment();
  return command;
}

bool LauncherInUse() { return ProgramCommand().size() > 1; }

::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Where one string is the start of the other, the count stops at the shorter length: "abc"
  // against "abcd" gives offset 3.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, first difference at byte offset " << at;
}

void EndToEndTest::SetUp() {
  // FAIL returns from SetUp, so back() below is not reached with an empty command, and GoogleTest
  // then skips the test body.
  if (ProgramCommand().empty()) {
    FAIL() << "QUILLANDERBY_PROGRAM is not set: it must hold the path of the quillanderby "
              "program to test (CTest sets it; QUILLANDERBY_LAUNCHER may name a launcher)";
  }
  if (!std::filesystem::exists(ProgramCommand().back())) {
    FAIL() << "QUILLANDERBY_PROGRAM names " << ProgramCommand().back() << ", which does not exist";
  }
}

void EndToEndTest::WriteCatalogue(std::string bytes) {
  folder_.WriteFile(kCatalogueName, bytes);
  // The move comes after the write, which still needs the bytes.
  catalogue_ = std::move(bytes);
}

void EndToEndTest::WriteDateList(std::string_view bytes) const {
  folder_.WriteFile(kDateListName, bytes);
}

RunOutcome EndToEndTest::Run(std::string_view input, const LaunchOptions& options) const {
  return RunProgram(ProgramCommand(), folder_.path(), input, options);
}

std::unique_ptr<RunningProgram> EndToEndTest::Start(const LaunchOptions& options) const {
  return std::make_unique<RunningProgram>(ProgramCommand(), folder_.path(), options);
}

void EndToEndTest::ExpectRun(const RunOutcome& outcome, const Expected& expected) const {
  ExpectStatus(outcome, expected.status);
  EXPECT_EQ(outcome.output, expected.output) << "standard output";
  ExpectDateList(expected.date_list);
  ExpectCatalogueUnchanged();
  ExpectNoOtherFiles();
}

void EndToEndTest::ExpectStatus(const RunOutcome& outcome, int status) const {
  EXPECT_EQ(outcome.ExitStatus(), status)
      << "the program " << outcome.Describe() << "; standard error:\n"
      << outcome.diagnostics;
  if (status != 0) {
    EXPECT_NE(outcome.diagnostics, "") << "a fatal end writes a diagnostic on standard error";
  } else if (!LauncherInUse()) {
    // A launcher may write notes of its own there.
    EXPECT_EQ(outcome.diagnostics, "") << "a run that ends normally writes no diagnostic";
  }
}

void EndToEndTest::ExpectDateList(const std::optional<std::string>& expected) const {
  const std::filesystem::file_status status = folder_.StatusOf(kDateListName);
  if (!expected) {
    EXPECT_FALSE(std::filesystem::exists(status)) << "no DateList.txt may be left";
    return;
  }
  // ASSERT leaves only this function, before the content is read; ExpectRun still makes its
  // remaining checks.
  ASSERT_TRUE(std::filesystem::is_regular_file(status))
      << "DateList.txt is missing or not a regular file";
  EXPECT_EQ(*folder_.ReadFile(kDateListName), *expected) << "DateList.txt";
}

void EndToEndTest::ExpectCatalogueUnchanged() const {
  // Without WriteCatalogue there are no bytes to compare with, so the check passes.
  if (!catalogue_) return;
  const std::optional<std::string> now = folder_.ReadFile(kCatalogueName);
  ASSERT_TRUE(now.has_value()) << "AllPictures.txt is gone or no longer a regular file";
  EXPECT_TRUE(SameBytes(*now, *catalogue_)) << "AllPictures.txt was changed";
}

void EndToEndTest::ExpectNoOtherFiles() const {
  for (const std::string& name : folder_.Entries()) {
    EXPECT_TRUE(name == kCatalogueName || name == kDateListName)
        << "the run left a file it must not create: " << name;
  }
}

}  // namespace quill::e2e
