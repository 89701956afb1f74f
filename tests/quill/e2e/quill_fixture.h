#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"
#include "scratch_folder.h"

namespace quill::e2e {

// A command for the test to run: the program's path from `variable` (made
// absolute), after the words of QUILLANDERBY_LAUNCHER (for example wine).
// Empty when the variable is not set.
std::vector<std::string> CommandFromEnvironment(const char* variable);

// Each test of quill gets a fresh folder; quill, and quillanderby where a
// test takes quill's output on to it, run there as their working directory.
// Tests pass paths relative to that folder, which read alike under a
// launcher.
class QuillTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs quill with `arguments` (after the program's name).
  RunOutcome Quill(const std::vector<std::string>& arguments, std::string_view input = {},
                   const LaunchOptions& options = {}) const;
  // Starts quill with `arguments`, for a test that acts while it runs.
  std::unique_ptr<RunningProgram> StartQuill(const std::vector<std::string>& arguments,
                                             const LaunchOptions& options = {}) const;
  // Runs quill with `arguments` under the program `tool` (strace, say),
  // which gets `tool_arguments` before quill's command.
  RunOutcome RunUnder(const std::string& tool, const std::vector<std::string>& tool_arguments,
                      const std::vector<std::string>& arguments) const;
  // Runs quillanderby with `input` on standard input, in the test's folder
  // or in its subfolder `folder`.
  RunOutcome Quillanderby(std::string_view input, const std::string& folder = "") const;
  // Whether quill runs through a launcher, not as a native process.
  static bool LauncherInUse();

  ScratchFolder folder_;
};

// The exit status, and for a failure the diagnostic's "quill: " prefix.
::testing::AssertionResult EndedWith(const RunOutcome& outcome, int status);

}  // namespace quill::e2e
