// A run of quill stopped from outside (Ctrl-C, kill, a closed terminal)
// leaves no temporary file, beside the file it was writing or in the
// temporary folder, stops the ExifTool it started, keeps the earlier files
// as they were and ends by the signal that stopped it. The signals are real,
// sent while the file exists and waits to be finished
// (QUILLANDERBY_PAUSE_BEFORE_CLOSE holds it there) or while ExifTool runs.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kPause[] = "QUILLANDERBY_PAUSE_BEFORE_CLOSE";

constexpr char kCatalogue[] =
    "North gate                IMG_0001.JPG              2016-03-05 10:00:00\r\n"
    "North gate                IMG_0002.JPG              2016-03-06 11:30:00\r\n"
    "North gate                IMG_0003.JPG              2016-03-20 08:00:00\r\n";

constexpr char kRecords[] =
    "Station,FileName,DateTimeOriginal\n"
    "Pond,IMG_0001.JPG,2017-05-01 10:00:00\n";

struct StopCase {
  const char* name;
  int signal;
};

// Each command that writes a file that users keep, and the name its
// temporary file begins with.
struct KeptFileCase {
  std::vector<std::string> arguments;
  std::string temporary;
};

class StoppedRunTest : public QuillTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  void SetUp() override {
    QuillTest::SetUp();
    // Wine hands a Windows program a SIGINT as Ctrl-C, the event its console
    // handler takes; SIGTERM and SIGHUP end Wine's process without it.
    if (LauncherInUse() && GetParam().signal != SIGINT) {
      GTEST_SKIP() << "a program under a launcher meets only Ctrl-C (SIGINT)";
    }
  }

  // Every file of the folder with its bytes (nothing for a folder).
  std::map<std::string, std::optional<std::string>> Contents() const {
    std::map<std::string, std::optional<std::string>> contents;
    for (const std::string& name : folder_.Entries()) contents[name] = folder_.ReadFile(name);
    return contents;
  }

  bool HoldsEntryBeginningWith(const std::string& start) const {
    for (const std::string& name : folder_.Entries()) {
      if (name.starts_with(start)) return true;
    }
    return false;
  }

  // Ended as the signal ends a program: by the signal itself, or under
  // Wine with the status of Ctrl-C.
  void ExpectStopped(const RunOutcome& outcome) const {
    if (LauncherInUse()) {
      EXPECT_EQ(outcome.ExitStatus(), kControlCExitStatus) << outcome.Describe();
      return;
    }
    EXPECT_EQ(outcome.Signal(), GetParam().signal) << outcome.Describe() << "; standard error:\n"
                                                   << outcome.diagnostics;
  }
};

TEST_P(StoppedRunTest, LeavesTheEarlierFilesAndNoTemporaryFile) {
  folder_.WriteFile("AllPictures.txt", kCatalogue);
  folder_.WriteFile("records.csv", kRecords);
  ASSERT_TRUE(EndedWith(Quill({"periods", "--days", "7"}), 0));
  const std::vector<KeptFileCase> cases = {
      {{"catalogue", "camtrapr", "records.csv", "--force"}, ".AllPictures.txt.part-"},
      {{"periods", "--days", "2", "--force"}, ".DateList.txt.part-"},
      {{"thresholds", "-o", "thresholds.csv"}, ".thresholds.csv.part-"},
      {{"export", "periods", "-o", "periods.csv"}, ".periods.csv.part-"},
      {{"chart"}, ".DateList.svg.part-"},
  };
  LaunchOptions paused;
  paused.environment = {{kPause, "30"}};
  for (const KeptFileCase& test : cases) {
    SCOPED_TRACE(test.arguments.front());
    const auto before = Contents();
    const auto program = StartQuill(test.arguments, paused);
    ASSERT_TRUE(program->AwaitCondition([&] { return HoldsEntryBeginningWith(test.temporary); }))
        << "no " << test.temporary << "* appeared; the folder holds " << folder_.Entries().size()
        << " entries";
    program->SendSignal(GetParam().signal);
    ExpectStopped(program->AwaitEnd());
    // Under Wine the temporary file goes once Wine has closed quill's handles.
    WaitUntil([&] { return Contents() == before; },
              LauncherInUse() ? std::chrono::seconds(5) : std::chrono::seconds(0));
    EXPECT_EQ(Contents(), before);
  }
}

// A stand-in for ExifTool that notes its process number, begins its report
// and waits: quill is stopped while it runs, with ExifTool's argument file
// and message file in the temporary folder.
constexpr char kWaitingExifTool[] =
    "#!/bin/sh\n"
    "echo $$ > \"$STAND_IN_NOTES.part\" && mv \"$STAND_IN_NOTES.part\" \"$STAND_IN_NOTES\"\n"
    "printf '[{\"SourceFile\": '\n"
    "exec sleep 30\n";

// Whether the process `id` runs (a process that has ended but that nobody
// has reaped yet does not).
bool IsRunning(pid_t id) {
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string number;
  std::string name;
  char state = 'X';
  if (!(stat >> number >> name >> state)) return false;
  return state != 'Z' && state != 'X';
}

TEST_P(StoppedRunTest, RemovesExifToolsTemporaryFiles) {
  if (LauncherInUse()) GTEST_SKIP() << "the stand-in for ExifTool runs on this system only";
  fs::create_directories(folder_.path() / "photos" / "Station A");
  folder_.WriteFile("photos/Station A/IMG_0001.jpg", "not read by the stand-in");
  folder_.MakeFolder("bin");
  folder_.MakeFolder("temporary");
  folder_.MakeFolder("notes");
  folder_.WriteFile("bin/exiftool", kWaitingExifTool);
  fs::permissions(folder_.path() / "bin" / "exiftool", fs::perms::owner_all);
  const fs::path notes = folder_.path() / "notes" / "exiftool";
  const char* path = std::getenv("PATH");
  LaunchOptions options;
  options.environment = {{"PATH", (folder_.path() / "bin").string() + ":" + (path ? path : "")},
                         {"TMPDIR", (folder_.path() / "temporary").string()},
                         {"STAND_IN_NOTES", notes.string()}};
  const auto before = folder_.Entries();

  const auto program = StartQuill({"catalogue", "photos", "photos"}, options);
  ASSERT_TRUE(program->AwaitCondition([&] { return fs::exists(notes); }))
      << "the stand-in for ExifTool did not start";
  std::ifstream noted(notes);
  pid_t exiftool = 0;
  ASSERT_TRUE(noted >> exiftool);
  EXPECT_FALSE(folder_.EntriesOf("temporary").empty()) << "ExifTool's files, while it runs";
  program->SendSignal(GetParam().signal);
  ExpectStopped(program->AwaitEnd());

  if (IsRunning(exiftool)) kill(exiftool, SIGKILL);
  EXPECT_EQ(folder_.EntriesOf("temporary"), std::set<std::string>());
  EXPECT_EQ(folder_.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRunTest,
                         ::testing::Values(StopCase{"Interrupt", SIGINT},
                                           StopCase{"Terminate", SIGTERM},
                                           StopCase{"HangUp", SIGHUP}),
                         [](const ::testing::TestParamInfo<StopCase>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
}  // namespace quill::e2e
