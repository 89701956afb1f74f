// The date list is on disk before the success line, and no run leaves one
// that is not complete: not when putting it on disk fails, and not when
// memory runs out after it was created.

#include <sys/resource.h>
#include <sys/syscall.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e_fixture.h"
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
  ExpectRun(outcome, {SeasonAsked() + kSuccess, 0, SeasonDateListAt7()});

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

// One location of `pictures` pictures from 1 January to 31 March 2016 in
// shuffled order, every second picture of February or March written as a
// day past the end of the month before (2016-01-32 for 2016-02-01): the ties
// of differing dates take the exchange sort's arrangement, which needs
// working space of its own after the date list is created. The first and
// the last day are written only one way, so the one period runs from
// 2016-01-01 to 2016-03-31 whatever the order of the ties.
std::string ShuffledTiesCatalogue(int pictures) {
  constexpr int kDaysInMonth[] = {31, 29, 31};
  std::vector<std::string> dates;
  for (int month = 1; month <= 3; ++month) {
    for (int day = 1; day <= kDaysInMonth[month - 1]; ++day) {
      char date[32];
      std::snprintf(date, sizeof date, "2016-%02d-%02d", month, day);
      dates.emplace_back(date);
      if (month > 1 && !(month == 3 && day == 31)) {
        std::snprintf(date, sizeof date, "2016-%02d-%02d", month - 1,
                      day + kDaysInMonth[month - 2]);
        dates.emplace_back(date);
      }
    }
  }
  std::string catalogue;
  catalogue.reserve(static_cast<std::size_t>(pictures) * 63);
  std::uint64_t state = 20160132;
  for (int i = 0; i < pictures; ++i) {
    std::size_t pick = 0;  // the first day first, the last day second
    if (i == 1) {
      pick = dates.size() - 1;
    } else if (i > 1) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      pick = static_cast<std::size_t>(state >> 33) % dates.size();
    }
    catalogue += Picture("Ridge", "IMG.JPG", dates[pick]);
  }
  return catalogue;
}

TEST_F(EndToEndTest, NoPartialDateListAtAnyMemoryLimit) {
  QUILL_E2E_POSIX_ONLY();
#ifdef QUILL_E2E_ADDRESS_SANITIZER
  GTEST_SKIP() << "a program built with AddressSanitizer needs far more address space than the "
                  "limits of this test";
#endif
  constexpr int kPictures = 1'000'000;
  WriteCatalogue(ShuffledTiesCatalogue(kPictures));
  const std::string counted = kBanner + Counts(1, kPictures, kPictures);
  const std::string asked = counted + kQuestion;
  const std::string complete = Header("Ridge") + PeriodCount(1) + Period(2016, 1, 1, 2016, 3, 31);

  // From a limit too small for the tables up to one that lets the run
  // through: every run ends with the whole list or with none at all.
  constexpr rlim_t kStep = rlim_t{2} << 20;
  int removed = 0;
  bool completed = false;
  for (rlim_t limit = rlim_t{16} << 20; !completed && limit <= (rlim_t{1} << 30); limit += kStep) {
    SCOPED_TRACE(::testing::Message() << "address space of " << (limit >> 20) << " MiB");
    WriteDateList(EarlierDateList());
    const RunOutcome outcome = Run("7\n\n", {OutputTarget::kPipe, {{RLIMIT_AS, limit}}, {}, {}});
    if (outcome.ExitStatus() == 0) {
      ExpectRun(outcome, {asked + kSuccess, 0, complete});
      completed = true;
      continue;
    }
    ExpectStatus(outcome, 127);
    EXPECT_NE(outcome.diagnostics.find("not enough memory for "), std::string::npos)
        << outcome.diagnostics;
    EXPECT_TRUE(outcome.output == counted || outcome.output == asked) << outcome.output;
    ExpectCatalogueUnchanged();
    ExpectNoOtherFiles();
    const std::optional<std::string> left = folder_.ReadFile(kDateListName);
    if (!left) {
      ++removed;  // created, then removed
      continue;
    }
    EXPECT_EQ(*left, EarlierDateList()) << "a date list that is neither complete nor untouched";
  }
  EXPECT_TRUE(completed) << "no limit let the run through";
  // The sweep met the fault it is there for: memory running out after the
  // date list was created.
  EXPECT_GT(removed, 0) << "no limit let the run create the date list and fail after";
}

}  // namespace
}  // namespace quill::e2e
