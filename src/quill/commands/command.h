#pragma once

#include <functional>

namespace CLI {  // NOLINT(readability-identifier-naming): the library's own name
class App;
}  // namespace CLI

namespace quill {

// One command of quill: its subcommand in the command-line parser, and what
// runs when the user chose it and the whole command line was read. `run`
// returns the exit status, 0 or 1; it throws UsageError for a command line
// that the parser could not judge alone and FatalError for a failure.
struct Command {
  CLI::App* parser = nullptr;  // owned by quill's parser
  std::function<int()> run;
};

}  // namespace quill
