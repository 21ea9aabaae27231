#include "cli/command_families.h"
#include "command/command.h"

namespace tavlek::cli {

const std::vector<CommandDefinition>& Commands() {
  static const std::vector<CommandDefinition> commands = [] {
    std::vector<CommandDefinition> all;
    for (auto family : {&GroupCommands, &ItemCommands, &TreeCommands, &HotkeyCommands, &ScriptCommands,
                        &UninstallCommands, &MenuCommands, &PrefixesCommands, &HelpCommands, &CompletionCommands}) {
      for (CommandDefinition& definition : family()) all.push_back(std::move(definition));
    }
    return all;
  }();
  return commands;
}

const std::vector<OptionDefinition>& GlobalOptions() {
  static const std::vector<OptionDefinition> options = {
      {"prefix", "FOLDER", "the Wine prefix whose Start menu is managed (natively; default $WINEPREFIX, else ~/.wine)"},
      {"registry", nullptr, "find the Programs folder in the registry first (the default)"},
      {"no-registry", nullptr, "take the Windows folder's Start Menu\\Programs instead"},
      {"group-type", "N", "the group type given to the library"},
      {"log", "FILE", "append what is made to this install log, for uninstall"},
      {"force-delete", nullptr, "let delete-group remove a group that holds more than shortcuts"},
      {"library", "FILE", "the library to load (default: the one installed with this program)"},
      {"create-prefix", nullptr,
       "natively: make the Wine prefix when it does not exist (by the Wine's wineboot --init when one is at hand)"},
      {"wait", "SECONDS", "how long to wait for another tavlek on the same prefix (default 10)"},
      {"menu", nullptr, "natively: give every shortcut written below Programs its desktop menu entry"},
      {"wine", "COMMAND",
       "the Wine that menu entries run, a command line split as a shell splits it (default: the configuration, "
       "$TAVLEK_WINE, the Wine the entries name, else wine)"},
      {"json", nullptr, "report as one JSON object on standard output, errors too"},
      {"quiet", nullptr, "no report of what was done and no progress line; errors and warnings still", 'q'},
      {"verbose", nullptr, "run: report every command of the script", 'v'},
      {"help", nullptr, "the help: of the program, or of the command it follows", 'h'},
      {"version", nullptr, "the program's version", 'V'},
  };
  return options;
}

// Hidden commands are found too, so a caller that must not show them has to look at `hidden`
// itself. An unknown name gives nullptr.
const CommandDefinition* FindCommand(const std::string& name) {
  for (const CommandDefinition& definition : Commands()) {
    if (name == definition.name) return &definition;
  }
  return nullptr;
}

}  // namespace tavlek::cli
