/*
 * Turns environment variables into the command lines of quill and quillanderby and runs them in a
 * test's own folder. Each command is built on its first use and kept in a static for the rest of
 * the process, so a later change of the environment has no effect. StartQuill adds a test's
 * arguments to a copy of it, and Quill is StartQuill followed by Send and Finish. EndedWith then
 * judges the outcome.
 */
#include "quill_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace quill::e2e {
namespace {

const std::vector<std::string>& QuillCommand() {
  static const std::vector<std::string> command = CommandFromEnvironment("QUILL_PROGRAM");
  return command;
}

// QUILLANDERBY_PROGRAM, or else the quillanderby beside quill: the one of
// the same build.
const std::vector<std::string>& QuillanderbyCommand() {
  static const std::vector<std::string> command = [] {
    std::vector<std::string> named = CommandFromEnvironment("QUILLANDERBY_PROGRAM");
    if (!named.empty()) return named;
    // Only the last word is replaced, so launcher words stay: wine /b/quill.exe gives wine
    // /b/quillanderby.exe.
    std::vector<std::string> beside = QuillCommand();
    if (beside.empty()) return beside;
    const std::filesystem::path quill(beside.back());
    beside.back() = (quill.parent_path() / ("quillanderby" + quill.extension().string())).string();
    return beside;
  }();
  return command;
}

}  // namespace

std::vector<std::string> CommandFromEnvironment(const char* variable) {
  const char* program = std::getenv(variable);
  // An empty value counts as unset. This comes before the launcher is read, so a launcher alone
  // never makes a command.
  if (program == nullptr || *program == '\0') return {};
  std::vector<std::string> command;
  const char* launcher = std::getenv("QUILLANDERBY_LAUNCHER");
  std::istringstream words(launcher != nullptr ? launcher : "");
  for (std::string word; words >> word;) command.push_back(word);
  // The programs run in a scratch folder, where a relative path would no longer lead to them.
  command.push_back(std::filesystem::absolute(program).string());
  return command;
}

void QuillTest::SetUp() {
  if (QuillCommand().empty()) {
    // gtest skips the test body after a fatal failure in SetUp.
    FAIL() << "QUILL_PROGRAM is not set: it must hold the path of the quill program to test "
              "(CTest sets it; QUILLANDERBY_LAUNCHER may name a launcher)";
  }
}

// The program's path is one word, so further words can only come from the launcher.
bool QuillTest::LauncherInUse() { return QuillCommand().size() > 1; }

RunOutcome QuillTest::Quill(const std::vector<std::string>& arguments, std::string_view input,
                            const LaunchOptions& options) const {
  const std::unique_ptr<RunningProgram> program = StartQuill(arguments, options);
  program->Send(input);
  return program->Finish();
}

std::unique_ptr<RunningProgram> QuillTest::StartQuill(const std::vector<std::string>& arguments,
                                                      const LaunchOptions& options) const {
  std::vector<std::string> command = QuillCommand();
  command.insert(command.end(), arguments.begin(), arguments.end());
  return std::make_unique<RunningProgram>(command, folder_.path(), options);
}

RunOutcome QuillTest::RunUnder(const std::string& tool,
                               const std::vector<std::string>& tool_arguments,
                               const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {tool};
  command.insert(command.end(), tool_arguments.begin(), tool_arguments.end());
  command.insert(command.end(), QuillCommand().begin(), QuillCommand().end());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram(command, folder_.path(), "");
}

RunOutcome QuillTest::Quillanderby(std::string_view input, const std::string& folder) const {
  // An empty `folder` adds no name, so the path stays the test's own folder.
  return RunProgram(QuillanderbyCommand(), folder_.path() / folder, input);
}

::testing::AssertionResult EndedWith(const RunOutcome& outcome, int status) {
  if (outcome.ExitStatus() != status) {
    return ::testing::AssertionFailure() << outcome.Describe() << " where exit status " << status
                                         << " was expected; standard error:\n"
                                         << outcome.diagnostics;
  }
  // rfind from 0 can match only at the start.
  if (status != 0 && outcome.diagnostics.rfind("quill: ", 0) != 0) {
    return ::testing::AssertionFailure() << "the diagnostic does not begin with \"quill: \":\n"
                                         << outcome.diagnostics;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quill::e2e
