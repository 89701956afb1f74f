/*
 * Checks that a date list made without the dialogue is the one a full run of MAIN makes. RunMain
 * supplies the reference by running MAIN on a copy of a memory folder; MakeDateListWithThreshold
 * then works on the original and must leave the same bytes, or fail with the same message. A
 * source that logs its calls shows the order in which MakeDateList uses it. The last test repeats
 * the work in a real directory through StdioFolder and compares the file with the one made in
 * memory.
 */
#include "run/run_stages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "catalogue/catalogue_text.h"
#include "run/main_run.h"
#include "run/stdio_folder.h"
#include "support/memory_console.h"
#include "support/memory_folder.h"

namespace quill {
namespace {

constexpr const char* kCatalogue = "AllPictures.txt";
constexpr const char* kDateList = "DateList.txt";

std::string Line(std::string_view name, std::string_view date) {
  return test_support::CatalogueLine(name, date) + "\n";
}

// Three locations, out of date order, with a tie of differing dates (1
// February and 32 January). In date order North gate has gaps of 4, 21 and
// 19 days and Pond of 22 and 0: 7 periods at a threshold of 2, 6 at 7, 3 at 30.
const std::string kCatalogueBytes =
    Line("North gate", "2016 03 09") + Line("North gate", "2016 03 05") +
    Line("Pond", "2016-02-01") + Line("Pond", "2016-01-32") + Line("North gate", "2016 04 18") +
    Line("Pond", "2016-01-10") + Line("Old mill", "2016-05-01") + Line("North gate", "2016 03 30");

// Set only while RunMain is inside MAIN. CollectDiagnostic does not check it for null, so it must
// not be called at another time.
std::string* diagnostic_sink = nullptr;
void CollectDiagnostic(const char* message) { *diagnostic_sink += message; }

// How MAIN ends on `folder` when the question is answered with `days`.
struct MainOutcome {
  int status = 0;
  std::string diagnostic;
  // Holds no value when the run left no date list, which differs from an empty list.
  std::optional<std::string> date_list;
};

// The folder is taken by value, so MAIN works on a copy and the caller can run the same starting
// state again. The days must be from 2 to 30 for a run to succeed: after a refused number the
// empty line is passed over and the input ends.
MainOutcome RunMain(test_support::MemoryFolder folder, std::int32_t days) {
  test_support::MemoryConsole console(std::to_string(days) + "\n\n");
  MainOutcome outcome;
  diagnostic_sink = &outcome.diagnostic;
  outcome.status = MAIN(console, folder, CollectDiagnostic);
  // The string belongs to this call, so the pointer must not outlive it.
  diagnostic_sink = nullptr;
  // The count comes first because indexing would add an empty file and make a missing list look
  // like an empty one.
  if (folder.files.count(kDateList) != 0) outcome.date_list = folder.files[kDateList];
  return outcome;
}

TEST(MakeDateListWithThreshold, WritesTheDateListOfMainAnsweredWithTheSameNumber) {
  struct Case {
    std::int32_t days;
    std::size_t periods;
  };
  // At 7 days only the gaps of 4 and 0 days are bridged: North gate gives 3 periods, Pond 2 and
  // Old mill 1, together 6.
  for (const Case& c : {Case{2, 7}, Case{7, 6}, Case{30, 3}}) {
    SCOPED_TRACE(c.days);
    test_support::MemoryFolder folder;
    folder.files[kCatalogue] = kCatalogueBytes;
    const MainOutcome main = RunMain(folder, c.days);
    ASSERT_EQ(main.status, kExitSuccess) << main.diagnostic;

    // RunMain changed only its copy, so this list is what the direct call has to replace.
    folder.files[kDateList] = "an earlier date list\r\n";
    const RunSummary summary = MakeDateListWithThreshold(folder, c.days);
    EXPECT_EQ(folder.files[kDateList], main.date_list);
    EXPECT_EQ(folder.files[kCatalogue], kCatalogueBytes);
    // Locations are counted by name: the lines form six runs, but there are only three different
    // names.
    EXPECT_EQ(summary.locations, 3U);
    EXPECT_EQ(summary.pictures, 8U);
    EXPECT_EQ(summary.periods, c.periods);
  }
}

TEST(MakeDateListWithThreshold, EndsWithTheDiagnosticOfMainAndLeavesWhatMainLeaves) {
  struct Case {
    const char* what;
    std::string catalogue;
    std::optional<std::size_t> write_capacity;
  };
  // The first two failures come from different passes over the catalogue and the third from
  // writing, so the date list may be at a different stage in each.
  const Case cases[] = {
      {"a bad year, met by the survey", kCatalogueBytes + Line("Pond", "2O16 01 01"), {}},
      {"a bad day, met by filing", kCatalogueBytes + Line("Pond", "2016 01 x1"), {}},
      {"a disk that fills up", kCatalogueBytes, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::MemoryFolder folder;
    folder.files[kCatalogue] = c.catalogue;
    folder.files[kDateList] = "an earlier date list\r\n";
    folder.write_capacity = c.write_capacity;
    const MainOutcome main = RunMain(folder, 7);
    ASSERT_EQ(main.status, kExitFatal);
    try {
      MakeDateListWithThreshold(folder, 7);
      // Reached only if nothing was thrown; without it a run that succeeds would pass unnoticed.
      ADD_FAILURE() << "the run went through";
    } catch (const FatalError& failure) {
      EXPECT_EQ(std::string(failure.what()), main.diagnostic);
    }
    if (main.date_list) {
      EXPECT_EQ(folder.files[kDateList], *main.date_list);
    } else {
      // The earlier list was there at the start, so the direct call must have removed it just as
      // MAIN did.
      EXPECT_EQ(folder.files.count(kDateList), 0U);
    }
  }
}

TEST(MakeDateListWithThreshold, TakesNoShortWayAndNoThresholdOutOfRange) {
  test_support::MemoryFolder folder;
  folder.files[kDateList] = "an earlier date list\r\n";
  // MAIN ends with status 0 when the catalogue is missing or unreadable; here both are fatal.
  EXPECT_THROW(MakeDateListWithThreshold(folder, 7), FatalError);
  folder.unreadable[kCatalogue] = true;
  folder.files[kCatalogue] = kCatalogueBytes;
  EXPECT_THROW(MakeDateListWithThreshold(folder, 7), FatalError);

  // With the catalogue readable again, the threshold is the only reason left to fail. 1 and 31 are
  // the nearest values outside the range.
  folder.unreadable[kCatalogue] = false;
  for (const std::int32_t days : {1, 31, 0, -1}) {
    SCOPED_TRACE(days);
    EXPECT_THROW(MakeDateListWithThreshold(folder, days), FatalError);
  }
  EXPECT_EQ(folder.files[kDateList], "an earlier date list\r\n");
}

// A threshold source that records when it was called.
class RecordingSource : public GapThresholdSource {
 public:
  void NoteSurveyCounts(const SurveyCounts& counts) override {
    noted_pictures = counts.pictures;
    calls += "counts ";
  }
  // 30 is the largest threshold accepted and bridges every gap of the catalogue, so each location
  // gives one period.
  std::int32_t ChooseGapThreshold() override {
    calls += "threshold ";
    return 30;
  }

  std::string calls;
  std::int32_t noted_pictures = 0;
};

TEST(MakeDateList, AsksForTheCountsAndThenTheThreshold) {
  test_support::MemoryFolder folder;
  RecordingSource source;
  // Without a catalogue the result is empty and the source is not called at all, so no user would
  // be asked in vain.
  EXPECT_FALSE(MakeDateList(folder, source).has_value());
  EXPECT_EQ(source.calls, "");
  EXPECT_TRUE(folder.files.empty()) << "the short way creates nothing";

  folder.files[kCatalogue] = kCatalogueBytes;
  const std::optional<RunSummary> summary = MakeDateList(folder, source);
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(source.calls, "counts threshold ");
  EXPECT_EQ(source.noted_pictures, 8);
  EXPECT_EQ(summary->periods, 3U);
}

// A fresh folder under the system's temporary folder, removed at the end.
class TemporaryFolder {
 public:
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  TemporaryFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("run_stages_test_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path_); }
  // A copy would remove the directory in its destructor while the other object still uses it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(StdioFolder, RootedAtADirectoryReadsAndWritesThere) {
  const TemporaryFolder scratch;
  // The stream is a temporary and closes at the end of this statement, so the bytes are in the
  // file before the folder reads it.
  std::ofstream(scratch.path() / kCatalogue, std::ios::binary) << kCatalogueBytes;
  test_support::MemoryFolder memory;
  memory.files[kCatalogue] = kCatalogueBytes;
  MakeDateListWithThreshold(memory, 7);

  // The current directory is elsewhere; the folder is named by its path.
  for (const std::string& path : {scratch.path().string(), scratch.path().string() + "/"}) {
    SCOPED_TRACE(path);
    // Removes the list of the previous pass, so that each form of the path, with and without the
    // final slash, has to produce its own.
    std::filesystem::remove(scratch.path() / kDateList);
    StdioFolder folder(path);
    EXPECT_EQ(folder.PathOf(kDateList), (scratch.path() / kDateList).string());
    const RunSummary summary = MakeDateListWithThreshold(folder, 7);
    EXPECT_EQ(summary.periods, 6U);
    EXPECT_EQ(ReadFile(scratch.path() / kDateList), memory.files[kDateList]);
    EXPECT_FALSE(std::filesystem::exists(kDateList)) << "written into the current directory";
  }
  // Without a directory the name stays bare and so refers to the current directory.
  EXPECT_EQ(StdioFolder().PathOf(kDateList), kDateList);
}

}  // namespace
}  // namespace quill
