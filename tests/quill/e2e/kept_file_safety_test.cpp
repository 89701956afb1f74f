// A file that quill writes for users to keep is on stable storage before it
// takes the place of the earlier one, and a flush that fails, or a
// file-size limit, leaves that earlier file as it was: shown on the real
// program, with the system calls traced or made to fail, or the limit set.

#include <sys/resource.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

constexpr char kTable[] =
    "Station,FileName,DateTimeOriginal\n"
    "North gate,IMG_0001.JPG,2016-03-05 10:00:00\n"
    "North gate,IMG_0002.JPG,2016-03-06 11:30:00\n";

class KeptFileSafetyTest : public QuillTest {
 protected:
  void SetUp() override {
    QuillTest::SetUp();
    if (LauncherInUse()) GTEST_SKIP() << "traces and failing calls reach native programs only";
  }
};

// A command, and the file it keeps.
struct Case {
  std::vector<std::string> arguments;
  const char* kept;
};

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST_F(KeptFileSafetyTest, CatalogueIsOnStableStorageBeforeItIsRenamedIntoPlace) {
  folder_.WriteFile("records.csv", kTable);
  const std::string trace = (folder_.path() / "trace").string();
  std::vector<std::string> arguments = {
      "-f", "-y", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2", "-o", trace};
#ifdef QUILL_E2E_ADDRESS_SANITIZER
  arguments.insert(arguments.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0"});
#endif
  const RunOutcome outcome =
      RunUnder("strace", arguments, {"catalogue", "camtrapr", "records.csv"});
  ASSERT_EQ(outcome.launch_error, "")
      << "this test runs quill under strace (Debian package strace)";
  EXPECT_TRUE(EndedWith(outcome, 0));

  // strace -y names the file behind each descriptor.
  const std::regex synced(R"(fsync\(\d+<[^>]*/\.AllPictures\.txt\.part-[^>]*>\) += 0)");
  const std::regex renamed(R"(rename(at2?)?\(.*\.AllPictures\.txt\.part-.*AllPictures\.txt")");
  std::optional<std::size_t> synced_at;
  std::optional<std::size_t> renamed_at;
  const std::vector<std::string> lines = ReadLines(trace);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!synced_at && std::regex_search(lines[i], synced)) synced_at = i;
    if (!renamed_at && std::regex_search(lines[i], renamed)) renamed_at = i;
  }
  ASSERT_TRUE(synced_at.has_value()) << "the catalogue was never put on stable storage";
  ASSERT_TRUE(renamed_at.has_value()) << "the catalogue was not renamed into place";
  EXPECT_LT(*synced_at, *renamed_at) << "renamed before it was on stable storage";
}

// A disk that cannot put the file on stable storage fails the command; the
// earlier file, which --force would have replaced, stays as it was, and no
// temporary file is left beside it.
TEST_F(KeptFileSafetyTest, FailedFlushKeepsTheEarlierFile) {
  if (!CanFailSystemCalls()) GTEST_SKIP() << "no seccomp filter for this machine";
  folder_.WriteFile("records.csv", kTable);
  folder_.WriteFile("AllPictures.txt",
                    "North gate                IMG_0001.JPG              2016-03-05\r\n");
  folder_.WriteFile("DateList.txt", "an earlier date list\r\n");
  const std::set<std::string> before = folder_.Entries();
  for (const Case& test :
       {Case{{"catalogue", "camtrapr", "records.csv", "--force"}, "AllPictures.txt"},
        Case{{"periods", "--days", "7", "--force"}, "DateList.txt"}}) {
    SCOPED_TRACE(test.arguments.front());
    const std::optional<std::string> earlier = folder_.ReadFile(test.kept);
    LaunchOptions failing_disk;
    failing_disk.calls_failing_with_eio = {SYS_fsync, SYS_fdatasync};
    const RunOutcome outcome = Quill(test.arguments, {}, failing_disk);
    EXPECT_TRUE(EndedWith(outcome, 1));
    EXPECT_NE(outcome.diagnostics.find(std::string(test.kept) + " cannot be written"),
              std::string::npos)
        << outcome.diagnostics;
    EXPECT_EQ(folder_.ReadFile(test.kept), earlier);
    EXPECT_EQ(folder_.Entries(), before);
  }
}

// A file-size limit (ulimit -f) makes the write fail, not the process end
// by SIGXFSZ: the command ends with status 1 and the message of the write,
// and leaves the earlier file as it was and no temporary file.
TEST_F(KeptFileSafetyTest, FileSizeLimitEndsTheRunWithAMessageAndLeavesNothing) {
  constexpr rlim_t kLimit = 4096;
  std::string records = "Station,FileName,DateTimeOriginal\n";
  std::string catalogue;
  for (int i = 0; i < 100; ++i) {
    const std::string station = "Station " + std::to_string(i);
    records += station + ",IMG_0001.JPG,2016-03-05 10:00:00\n";
    std::string line = station;
    line.resize(26, ' ');
    catalogue += line + "IMG_0001.JPG              2016-03-05\r\n";
  }
  folder_.WriteFile("records.csv", records);
  folder_.WriteFile("AllPictures.txt", catalogue);
  folder_.WriteFile("DateList.txt", "an earlier date list\r\n");
  const std::set<std::string> before = folder_.Entries();
  for (const Case& test :
       {Case{{"catalogue", "camtrapr", "records.csv", "--force"}, "AllPictures.txt"},
        Case{{"periods", "--days", "7", "--force"}, "DateList.txt"}}) {
    SCOPED_TRACE(test.arguments.front());
    const std::optional<std::string> earlier = folder_.ReadFile(test.kept);
    LaunchOptions limited;
    limited.limits = {{RLIMIT_FSIZE, kLimit}};
    const RunOutcome outcome = Quill(test.arguments, {}, limited);
    EXPECT_TRUE(EndedWith(outcome, 1));
    EXPECT_NE(outcome.diagnostics.find(std::string(test.kept) +
                                       " cannot be written: " + std::strerror(EFBIG)),
              std::string::npos)
        << outcome.diagnostics;
    EXPECT_EQ(folder_.ReadFile(test.kept), earlier);
    EXPECT_EQ(folder_.Entries(), before);
  }
}

}  // namespace
}  // namespace quill::e2e
