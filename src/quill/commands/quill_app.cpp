#include "quill/commands/quill_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <new>

#include "base/fatal_error.h"
#include "quill/commands/catalogue_command.h"
#include "quill/commands/chart_command.h"
#include "quill/commands/command.h"
#include "quill/commands/exit_status.h"
#include "quill/commands/export_command.h"
#include "quill/commands/periods_command.h"
#include "quill/commands/split_deployments_command.h"
#include "quill/commands/thresholds_command.h"
#include "quill/system/messages.h"
#include "quill/system/usage_error.h"

#ifndef QUILL_VERSION
#error "QUILL_VERSION is set by the build"
#endif

namespace quill {
namespace {

// The commands, in the order --help lists them.
std::vector<Command> AddCommands(CLI::App& app) {
  std::vector<Command> commands;
  commands.push_back(AddCatalogueCommand(app));
  commands.push_back(AddPeriodsCommand(app));
  commands.push_back(AddThresholdsCommand(app));
  commands.push_back(AddExportCommand(app));
  commands.push_back(AddChartCommand(app));
  commands.push_back(AddSplitDeploymentsCommand(app));
  return commands;
}

// A command line that cannot be run: what is wrong, and where to read how
// it is used.
int ReportUsageError(const CLI::App& app, const std::string& message) {
  WriteMessage(message);
  std::string command = app.get_name();
  for (const CLI::App* chosen : app.get_subcommands()) command += " " + chosen->get_name();
  WriteMessage("run '" + command + " --help' to see how it is used");
  return kQuillUsage;
}

}  // namespace

int RunQuill(const std::vector<std::string>& arguments) {
  CLI::App app(
      "quill works with the catalogues and date lists of quillanderby: it makes "
      "AllPictures.txt from the data camera-trap projects hold, cuts the operating periods "
      "without the dialogue, and exports and draws them.",
      "quill");
  app.set_version_flag("--version", "quill " QUILL_VERSION);
  app.require_subcommand(1);
  app.fallthrough(false);
  std::vector<Command> commands = AddCommands(app);

  // A first word that names no command would read as a stray argument.
  if (arguments.size() > 1 && !arguments[1].empty() && arguments[1][0] != '-' &&
      std::none_of(commands.begin(), commands.end(), [&](const Command& command) {
        return command.parser->check_name(arguments[1]);
      })) {
    std::string known;
    for (const Command& command : commands) {
      known += (known.empty() ? "" : ", ") + command.parser->get_name();
    }
    return ReportUsageError(
        app, "there is no command '" + arguments[1] + "'; the commands are " + known);
  }

  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    return ReportUsageError(app, error.what());
  }

  for (const Command& command : commands) {
    if (!command.parser->parsed()) continue;
    try {
      return command.run();
    } catch (const UsageError& error) {
      return ReportUsageError(app, error.what());
    } catch (const FatalError& failure) {
      WriteMessage(failure.what());
    } catch (const std::bad_alloc&) {
      WriteMessage("not enough memory");
    }
    return kQuillFailure;
  }
  return ReportUsageError(app, "a command is required");
}

}  // namespace quill
