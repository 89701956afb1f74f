// The date list is on disk before the success line, and a run that cannot
// put it there leaves none.

#include <sys/resource.h>
#include <sys/syscall.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "run_text.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

std::string SeasonAsked() { return UpToQuestion(kSeasonRuns, kSeasonPictures, kSeasonLongestRun); }

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST_F(EndToEndTest, DateListIsOnStableStorageBeforeTheSuccessLine) {
  QUILL_E2E_POSIX_ONLY();
  WriteCatalogue(SeasonCatalogue());
  // The trace goes into a folder of its own: the run's folder holds only
  // what the program leaves there.
  const ScratchFolder trace_folder;
  const std::string trace = (trace_folder.path() / "trace").string();
  std::vector<std::string> command = {"strace", "-f", "-y", "-e", "trace=fsync,fdatasync,write",
                                      "-o",     trace};
#ifdef QUILL_E2E_ADDRESS_SANITIZER
  // The leak check of AddressSanitizer cannot run under a tracer.
  command.insert(command.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0"});
#endif
  command.insert(command.end(), ProgramCommand().begin(), ProgramCommand().end());
  const RunOutcome outcome = RunProgram(command, folder_.path(), "7\n\n");
  ASSERT_EQ(outcome.launch_error, "") << "this test runs the program under strace (Debian "
                                         "package strace)";
  ExpectRun(outcome, {SeasonAsked() + std::string(kSuccess), 0, SeasonDateListAt7()});

  // strace -y names the file behind each descriptor.
  const std::regex synced(R"(fsync\(\d+<[^>]*/DateList\.txt>\) += 0)");
  const std::regex success_written(R"(write\(1<[^>]*>, " SUCCESS: )");
  std::optional<std::size_t> synced_at;
  std::optional<std::size_t> success_at;
  const std::vector<std::string> lines = ReadLines(trace);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!synced_at && std::regex_search(lines[i], synced)) synced_at = i;
    if (!success_at && std::regex_search(lines[i], success_written)) success_at = i;
  }
  ASSERT_TRUE(synced_at.has_value()) << "DateList.txt was never put on stable storage";
  ASSERT_TRUE(success_at.has_value()) << "no write of the success line in the trace";
  EXPECT_LT(*synced_at, *success_at) << "the success line was written before the date list was "
                                        "on stable storage:\n"
                                     << lines[*success_at] << "\n"
                                     << lines[*synced_at];
}

TEST_F(EndToEndTest, DateListThatCannotBePutOnStableStorageIsAFailedWrite) {
  QUILL_E2E_POSIX_ONLY();
  if (!CanFailSystemCalls()) GTEST_SKIP() << "no seccomp filter for this machine";
  WriteCatalogue(SeasonCatalogue());
  WriteDateList(EarlierDateList());
  LaunchOptions failing_disk;
  failing_disk.calls_failing_with_eio = {SYS_fsync, SYS_fdatasync};
  const RunOutcome outcome = Run("7\n\n", failing_disk);
  // Every block was written; closing the list fails, and it is removed.
  ExpectRun(outcome, {SeasonAsked(), 127, std::nullopt});
  EXPECT_NE(outcome.diagnostics.find("DateList.txt cannot be written"), std::string::npos)
      << outcome.diagnostics;
  EXPECT_NE(outcome.diagnostics.find("DateList.txt was removed"), std::string::npos)
      << outcome.diagnostics;
}

}  // namespace
}  // namespace quill::e2e
