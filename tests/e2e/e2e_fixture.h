#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"
#include "scratch_folder.h"
#include "support/program_text.h"

namespace quill::e2e {

// The program's text, spelled out as every test spells it.
using namespace test_support;  // NOLINT(google-build-using-namespace)

inline constexpr char kCatalogueName[] = "AllPictures.txt";
inline constexpr char kDateListName[] = "DateList.txt";

// The program to run: the path in QUILLANDERBY_PROGRAM (made absolute, since
// the program runs in a folder of its own), after the words of
// QUILLANDERBY_LAUNCHER split on blanks (for example "wine"). Empty when
// QUILLANDERBY_PROGRAM is not set.
const std::vector<std::string>& ProgramCommand();
// True when a launcher runs the program: it is then not a native process of
// this system, and faults made with POSIX means do not reach it alike.
bool LauncherInUse();

// Skips a test whose fault only a native POSIX program meets the same way
// (a resource limit set on the child: a launcher such as Wine starts helper
// processes of its own that the limit would hit first).
#define QUILL_E2E_POSIX_ONLY()                                                                 \
  if (::quill::e2e::LauncherInUse())                                                           \
  GTEST_SKIP() << "the fault of this test reaches only a program that runs natively, not one " \
                  "started through QUILLANDERBY_LAUNCHER"

// How a run must end: every byte of standard output, the exit status, and
// the bytes of "DateList.txt" afterwards (nothing: there is no such file).
struct Expected {
  std::string output;
  int status = 0;
  std::optional<std::string> date_list;
};

// Each test gets a fresh folder; the program runs there as its working
// directory.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes "AllPictures.txt" (in place, when it is there already) and
  // remembers its bytes: the run must leave them as they are.
  void WriteCatalogue(std::string bytes);
  // Writes an earlier "DateList.txt".
  void WriteDateList(std::string_view bytes) const;

  RunOutcome Run(std::string_view input, const LaunchOptions& options = {}) const;
  std::unique_ptr<RunningProgram> Start(const LaunchOptions& options = {}) const;

  // Checks everything a run leaves: the exit status with its diagnostic
  // rule, standard output, "DateList.txt", the catalogue and that the folder
  // holds no other file.
  void ExpectRun(const RunOutcome& outcome, const Expected& expected) const;
  // The exit status; a fatal end (127) must have written a diagnostic, and a
  // run ending with 0 must have written none.
  void ExpectStatus(const RunOutcome& outcome, int status) const;
  void ExpectDateList(const std::optional<std::string>& expected) const;
  void ExpectCatalogueUnchanged() const;
  void ExpectNoOtherFiles() const;

  ScratchFolder folder_;
  std::optional<std::string> catalogue_;
};

// Names each test of a table after the `name` of its case.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

// Compares two byte strings; a failure names the lengths and the first
// differing offset instead of printing a huge text whole.
::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected);

}  // namespace quill::e2e
