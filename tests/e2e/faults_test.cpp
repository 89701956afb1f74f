// Faults of the system around the program: no space, a file-size limit, an
// output nobody reads, too little memory, a folder where the date list goes.
// Each ends the run with status 127 and a diagnostic, never with a signal,
// and leaves the catalogue as it was.

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "e2e_fixture.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

std::string SeasonAsked() { return UpToQuestion(kSeasonRuns, kSeasonPictures, kSeasonLongestRun); }

TEST_F(EndToEndTest, DateListOnAFullDisk) {
  WriteCatalogue(SeasonCatalogue());
  folder_.MakeLink(kDateListName, "/dev/full");
  const RunOutcome outcome = Run("7\n\n");
  ExpectStatus(outcome, 127);
  EXPECT_EQ(outcome.output, SeasonAsked()) << "no success line";
  // The link may stay or go; no file that could pass for a date list remains.
  EXPECT_FALSE(std::filesystem::is_regular_file(folder_.StatusOf(kDateListName)));
  ExpectCatalogueUnchanged();
  ExpectNoOtherFiles();
}

TEST_F(EndToEndTest, FileSizeLimitCutsTheDateList) {
  QUILL_E2E_POSIX_ONLY();
  constexpr rlim_t kLimit = 200;
  ASSERT_GT(SeasonDateListAt7().size(), kLimit);
  WriteCatalogue(SeasonCatalogue());
  WriteDateList(EarlierDateList());
  // Not death by SIGXFSZ; the part written is removed.
  ExpectRun(Run("7\n\n", {OutputTarget::kPipe, {{RLIMIT_FSIZE, kLimit}}, {}, {}}),
            {SeasonAsked(), 127, std::nullopt});
}

TEST_F(EndToEndTest, StandardOutputOnAFullDisk) {
  WriteCatalogue(SeasonCatalogue());
  WriteDateList(EarlierDateList());
  // The banner cannot be written: the run ends before the date list is made.
  ExpectRun(Run("7\n\n", {OutputTarget::kFullDevice, {}, {}, {}}), {"", 127, EarlierDateList()});
}

TEST_F(EndToEndTest, StandardOutputPipeWithoutReader) {
  WriteCatalogue(SeasonCatalogue());
  WriteDateList(EarlierDateList());
  // Not death by SIGPIPE.
  ExpectRun(Run("7\n\n", {OutputTarget::kPipeWithoutReader, {}, {}, {}}),
            {"", 127, EarlierDateList()});
}

TEST_F(EndToEndTest, StandardOutputReaderLeavesAfterTheQuestion) {
  WriteCatalogue(SeasonCatalogue());
  const auto program = Start();
  ASSERT_TRUE(program->AwaitOutput(kQuestion)) << "standard output so far: " << program->output();
  program->DropOutputReader();
  program->Send("7\n\n");
  // The date list is complete before the success line fails to go out.
  ExpectRun(program->Finish(), {SeasonAsked(), 127, SeasonDateListAt7()});
}

TEST_F(EndToEndTest, TooLittleMemoryForTheTables) {
  QUILL_E2E_POSIX_ONLY();
#ifdef QUILL_E2E_ADDRESS_SANITIZER
  GTEST_SKIP() << "a program built with AddressSanitizer needs far more address space than the "
                  "limit of this test";
#endif
  // Four million pictures (name-only lines, so the file stays small) need
  // tables of several tens of megabytes; the address space allows 24 MiB.
  constexpr int kRunLength = 500;
  constexpr int kRuns = 8000;
  std::string block;
  for (int line = 0; line < kRunLength; ++line) block += "Ridge\n";
  for (int line = 0; line < kRunLength; ++line) block += "Ford\n";
  std::string catalogue;
  catalogue.reserve(block.size() * kRuns / 2);
  for (int copy = 0; copy < kRuns / 2; ++copy) catalogue += block;
  WriteCatalogue(std::move(catalogue));
  WriteDateList(EarlierDateList());

  const RunOutcome outcome =
      Run("7\n\n", {OutputTarget::kPipe, {{RLIMIT_AS, rlim_t{24} << 20}}, {}, {}});
  ExpectStatus(outcome, 127);
  // The tables are made before the question; tables that grow while filing
  // would run out of memory after it. Either way nothing follows.
  const std::string counted = kBanner + Counts(kRuns, kRuns * kRunLength, kRunLength);
  EXPECT_TRUE(outcome.output == counted || outcome.output == counted + kQuestion)
      << "standard output:\n"
      << outcome.output;
  ExpectDateList(EarlierDateList());
  ExpectCatalogueUnchanged();
  ExpectNoOtherFiles();
}

TEST_F(EndToEndTest, FolderNamedLikeTheDateList) {
  WriteCatalogue(SeasonCatalogue());
  folder_.MakeFolder(kDateListName);
  folder_.WriteFile(std::string(kDateListName) + "/inside.txt", "kept\n");
  const RunOutcome outcome = Run("7\n\n");
  ExpectStatus(outcome, 127);
  EXPECT_EQ(outcome.output, SeasonAsked()) << "nothing after the question";
  EXPECT_TRUE(std::filesystem::is_directory(folder_.StatusOf(kDateListName)));
  EXPECT_EQ(folder_.ReadFile(std::string(kDateListName) + "/inside.txt"), "kept\n");
  ExpectCatalogueUnchanged();
  ExpectNoOtherFiles();
}

}  // namespace
}  // namespace quill::e2e
