// A run of quill stopped from outside (Ctrl-C, kill, a closed terminal)
// leaves no temporary file, beside the file it was writing or in the
// temporary folder, stops the ExifTool it started, keeps the earlier files
// as they were and ends by the signal that stopped it. The signals are real,
// sent while the file exists and waits to be finished
// (QUILLANDERBY_PAUSE_BEFORE_CLOSE holds it there) or while ExifTool runs.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "media_fixtures.h"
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

// The files of quill in the temporary folder that quill's temporary files
// go to: the test's own for a native quill; under Wine, the one of Wine's
// prefix, which Wine gives Windows programs whatever the environment says.
std::set<std::string> QuillsTemporaryFiles(const fs::path& native) {
  fs::path folder = native;
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
    std::error_code ignored;
    for (const auto& user :
         fs::directory_iterator(fs::path(prefix) / "drive_c" / "users", ignored)) {
      if (fs::is_directory(user.path() / "Temp")) folder = user.path() / "Temp";
    }
  }
  std::set<std::string> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("quill-")) files.insert(name);
  }
  return files;
}

// Two ExifTool processes (the stand-in of tests/support/exiftool_stand_in.cpp,
// under Wine too) that each report on a file and then wait: quill is
// stopped while they run, with their argument and message files in the
// temporary folder.
TEST_P(StoppedRunTest, StopsExifToolAndRemovesItsTemporaryFiles) {
  const char* stand_in = std::getenv("QUILL_EXIFTOOL_STAND_IN");
  if (LauncherInUse() && (stand_in == nullptr || *stand_in == '\0')) {
    GTEST_SKIP() << "quill runs under a launcher, and QUILL_EXIFTOOL_STAND_IN names no stand-in "
                    "for ExifTool that it can run";
  }
  for (const char* name :
       {"IMG_0001.jpg", "IMG_0002 hang.jpg", "IMG_0003.jpg", "IMG_0004 hang.jpg"}) {
    fs::create_directories(folder_.path() / "photos" / "Station A");
    folder_.WriteFile(std::string("photos/Station A/") + name, "not read by the stand-in");
  }
  folder_.MakeFolder("bin");
  folder_.MakeFolder("temporary");
  media_fixtures::InstallExifToolStandIn(folder_.path() / "bin");
  const std::string bin = (folder_.path() / "bin").string();
  std::string windows_bin = "Z:" + bin;  // Wine's programs find it there, through WINEPATH
  std::replace(windows_bin.begin(), windows_bin.end(), '/', '\\');
  const char* path = std::getenv("PATH");
  LaunchOptions options;
  options.environment = {{"PATH", bin + ":" + (path != nullptr ? path : "")},
                         {"WINEPATH", windows_bin}};
  // Wine keeps its own files in TMPDIR: only a native quill gets a
  // temporary folder of the test's own.
  if (!LauncherInUse())
    options.environment.emplace_back("TMPDIR", (folder_.path() / "temporary").string());
  const fs::path temporary = folder_.path() / "temporary";
  const std::set<std::string> temporary_before = QuillsTemporaryFiles(temporary);
  const auto before = folder_.Entries();

  const auto program = StartQuill({"catalogue", "photos", "photos", "--jobs", "2"}, options);
  const auto pids = [&] { return folder_.ReadFile("bin/pids").value_or(""); };
  ASSERT_TRUE(program->AwaitCondition([&] { return std::ranges::count(pids(), '\n') == 2; }))
      << "the two stand-ins for ExifTool did not start: " << program->output();
  EXPECT_NE(QuillsTemporaryFiles(temporary), temporary_before) << "ExifTool's files, while it runs";
  program->SendSignal(GetParam().signal);
  ExpectStopped(program->AwaitEnd());

  const auto limit = LauncherInUse() ? std::chrono::seconds(5) : std::chrono::seconds(0);
  WaitUntil(
      [&] {
        return QuillsTemporaryFiles(temporary) == temporary_before && folder_.Entries() == before;
      },
      limit);
  EXPECT_EQ(QuillsTemporaryFiles(temporary), temporary_before);
  EXPECT_EQ(folder_.Entries(), before);
  // Under Wine the numbers are Windows processes', which this test cannot see.
  if (LauncherInUse()) return;
  std::istringstream started(pids());
  for (pid_t exiftool = 0; started >> exiftool;) {
    WaitUntil([&] { return !IsRunning(exiftool); }, std::chrono::seconds(10));
    EXPECT_FALSE(IsRunning(exiftool)) << "ExifTool " << exiftool << " still runs";
    if (IsRunning(exiftool)) kill(exiftool, SIGKILL);
  }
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
