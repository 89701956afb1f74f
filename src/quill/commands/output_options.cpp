/*
 * Registers the output and overwrite options; AddOutputOptions takes its --force from
 * AddForceOption, so the flag is defined once. The variables passed in must outlive parsing.
 */
#include "quill/commands/output_options.h"

#include <CLI/CLI.hpp>

namespace quill {

void AddOutputOptions(CLI::App& command, std::string& output, bool& force,
                      const std::string& output_help) {
  command
      .add_option("-o,--output", output, output_help + "; FILE appears only when it is complete")
      ->type_name("FILE");
  AddForceOption(command, force, "Replace FILE when it exists already");
}

void AddForceOption(CLI::App& command, bool& force, const std::string& help) {
  command.add_flag("--force", force, help);
}

}  // namespace quill
