#pragma once

#include <string>

namespace CLI {  // NOLINT(readability-identifier-naming): the library's own name
class App;
}  // namespace CLI

namespace quill {

// The options of a command that writes a file users keep: -o/--output FILE
// (`output_help` says what goes there and what the default is) and --force.
void AddOutputOptions(CLI::App& command, std::string& output, bool& force,
                      const std::string& output_help);
// --force alone, for a command whose files have fixed names; `help` says
// which files it replaces.
void AddForceOption(CLI::App& command, bool& force, const std::string& help);

}  // namespace quill
