// A run stopped from outside (Ctrl-C, kill, a closed terminal) removes the
// date list it was writing and ends by the signal that stopped it; a date
// list it has closed, and an earlier one it has not yet touched, stay as they
// are. The signals are real, sent at the moment the list exists and waits to
// be closed (QUILLANDERBY_PAUSE_BEFORE_CLOSE holds it there).

#include <chrono>
#include <csignal>
#include <string>

#include "e2e_fixture.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

std::string SeasonAsked() { return UpToQuestion(kSeasonRuns, kSeasonPictures, kSeasonLongestRun); }

struct StopCase {
  const char* name;
  int signal;
};

class StoppedRunTest : public EndToEndTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    // Wine hands a Windows program a SIGINT as Ctrl-C, the event its console
    // handler takes; SIGTERM and SIGHUP end Wine's process without it.
    if (LauncherInUse() && GetParam().signal != SIGINT) {
      GTEST_SKIP() << "a program under a launcher meets only Ctrl-C (SIGINT)";
    }
  }

  // Starts a run that waits before it closes the date list.
  std::unique_ptr<RunningProgram> StartPaused() const {
    LaunchOptions paused;
    paused.environment = {{"QUILLANDERBY_PAUSE_BEFORE_CLOSE", "30"}};
    return Start(paused);
  }

  // Ended as the signal ends a program: by the signal itself, or under
  // Wine with the status of Ctrl-C; with no message of its own.
  void ExpectStopped(const RunOutcome& outcome) const {
    if (LauncherInUse()) {
      EXPECT_EQ(outcome.ExitStatus(), kControlCExitStatus) << outcome.Describe();
      return;
    }
    EXPECT_EQ(outcome.Signal(), GetParam().signal) << outcome.Describe();
    EXPECT_EQ(outcome.diagnostics, "");
  }
};

TEST_P(StoppedRunTest, RemovesTheDateListItWasWriting) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier date list" : "no earlier date list");
    WriteCatalogue(SeasonCatalogue());
    if (earlier) WriteDateList(EarlierDateList());
    const auto program = StartPaused();
    program->Send("7\n");
    // Every byte is written; the list waits to be closed.
    ASSERT_TRUE(program->AwaitCondition([&] {
      return folder_.ReadFile(kDateListName) == SeasonDateListAt7();
    })) << "standard output so far: "
        << program->output();
    program->SendSignal(GetParam().signal);
    const RunOutcome outcome = program->AwaitEnd();
    ExpectStopped(outcome);
    EXPECT_EQ(outcome.output, SeasonAsked());
    // Under Wine the list goes once Wine has closed the program's handles.
    WaitUntil([&] { return !folder_.ReadFile(kDateListName); },
              LauncherInUse() ? std::chrono::seconds(5) : std::chrono::seconds(0));
    // The earlier list was emptied when the run created its own.
    ExpectDateList(std::nullopt);
    ExpectCatalogueUnchanged();
    ExpectNoOtherFiles();
  }
}

TEST_P(StoppedRunTest, KeepsTheDateListItHasClosed) {
  WriteCatalogue(SeasonCatalogue());
  const auto program = Start();
  program->Send("7\n");
  ASSERT_TRUE(program->AwaitOutput(kSuccess)) << "standard output so far: " << program->output();
  program->SendSignal(GetParam().signal);
  const RunOutcome outcome = program->AwaitEnd();
  ExpectStopped(outcome);
  ExpectDateList(SeasonDateListAt7());
  ExpectCatalogueUnchanged();
  ExpectNoOtherFiles();
}

TEST_P(StoppedRunTest, KeepsTheEarlierDateListWhileTheQuestionIsAsked) {
  WriteCatalogue(SeasonCatalogue());
  WriteDateList(EarlierDateList());
  const auto program = Start();
  ASSERT_TRUE(program->AwaitOutput(kQuestion)) << "standard output so far: " << program->output();
  program->SendSignal(GetParam().signal);
  const RunOutcome outcome = program->AwaitEnd();
  ExpectStopped(outcome);
  ExpectDateList(EarlierDateList());
  ExpectCatalogueUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRunTest,
                         ::testing::Values(StopCase{"Interrupt", SIGINT},
                                           StopCase{"Terminate", SIGTERM},
                                           StopCase{"HangUp", SIGHUP}),
                         CaseName());

}  // namespace
}  // namespace quill::e2e
