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

constexpr const char* kStepsFooter =
    R"(The steps, in the order a survey takes them (each in the folder it names, or here):
  1. catalogue   AllPictures.txt from folders of photos or from a camera-trap table
                   quill catalogue photos "D:/Survey 2023"
  2. thresholds  how the periods change with the longest gap, from 2 to 30 days
                   quill thresholds
  3. periods     DateList.txt, the operating periods at the gap you chose
                   quill periods --days 7
  4. export      the periods as a table for R, Python or a spreadsheet
                   quill export cttable -o cttable.csv
     or chart    the periods drawn as DateList.svg, to open in a web browser
                   quill chart

A Camtrap DP package whose deployments stop where the cameras stopped:
  split-deployments  quill split-deployments package --days 7 -o package-split

'quill COMMAND --help' says more of each command; 'man quill' has all of it.)";

// The command the user chose, as "quill catalogue".
std::string ChosenCommand(const CLI::App& app) {
  std::string command = app.get_name();
  for (const CLI::App* chosen : app.get_subcommands()) command += " " + chosen->get_name();
  return command;
}

// A word such as "-x.csv" that the parser took for an option: one dash,
// more than one letter after it, and no short option of the chosen command
// in its first letter. Such a word is most often a file or folder.
bool LooksLikeADashedPath(const CLI::App& command, const std::string& word) {
  if (word.size() < 3 || word[0] != '-' || word[1] == '-') return false;
  return command.get_option_no_throw(std::string("-") + word[1]) == nullptr;
}

std::string ShellWord(const std::string& word) {
  return word.find_first_of(" \t") == std::string::npos ? word : "\"" + word + "\"";
}

// Where a file or folder whose name begins with '-' was read as an option:
// how to give it, with the command line mended. Empty for any other.
std::string DashedPathHint(const CLI::App& app, const std::vector<std::string>& arguments) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  const CLI::App& command = chosen.empty() ? app : *chosen.back();
  std::vector<std::string> kept;
  std::vector<std::string> dashed;
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    options_ended = options_ended || word == "--";
    (!options_ended && LooksLikeADashedPath(command, word) ? dashed : kept).push_back(word);
  }
  if (dashed.empty()) return {};
  std::string mended = app.get_name();
  for (const std::string& word : kept) mended += " " + ShellWord(word);
  if (std::find(kept.begin(), kept.end(), "--") == kept.end()) mended += " --";
  for (const std::string& word : dashed) mended += " " + ShellWord(word);
  return "'" + dashed.front() +
         "' was read as an option; a file or folder whose name begins with '-' goes after "
         "'--': " +
         mended;
}

// A command line that cannot be run: what is wrong, and where to read how
// it is used.
int ReportUsageError(const CLI::App& app, const std::string& message,
                     const std::string& hint = {}) {
  WriteMessage(message);
  if (!hint.empty()) WriteMessage(hint);
  WriteMessage("run '" + ChosenCommand(app) + " --help' to see how it is used");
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
  // Every option is --name, on Windows too, where CLI11 would otherwise take
  // /name for one: there a word beginning with '/' is a path, such as
  // /data/records.csv. The commands inherit this as they are added.
  app.allow_windows_style_options(false);
  std::vector<Command> commands = AddCommands(app);
  // After the commands, which would inherit it.
  app.footer(kStepsFooter);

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
    return ReportUsageError(app, error.what(), DashedPathHint(app, arguments));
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
