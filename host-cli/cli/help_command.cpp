// help [COMMAND]: the same text as --help and COMMAND --help.
#include "cli/command_families.h"
#include "cli/help_text.h"
#include "command/command.h"

namespace tavlek::cli {
namespace {

// Gives the lines to print and, for --json, the same lines as one text.
Outcome Help(Session&, const ParsedCommand& command) {
  Outcome outcome;
  if (command.arguments.empty()) {
    outcome.lines = ProgramHelp();
  } else {
    const CommandDefinition* definition = FindCommand(command.arguments[0]);
    // A hidden command is answered just like an unknown one, so help does not give away that it
    // exists. It counts as a usage error, not as a failed operation.
    if (definition == nullptr || definition->hidden) {
      return Outcome::Failed(UnknownCommand(command.arguments[0], /*in_script=*/false) + "; tavlek --help lists them",
                             Status::kUsage);
    }
    outcome.lines = CommandHelp(*definition);
  }
  // Every line keeps its line end, the last one too: "a" and "b" become "a\nb\n".
  std::string text;
  for (const std::string& line : outcome.lines) text += line + "\n";
  outcome.json.Set("text", text);
  return outcome;
}

}  // namespace

std::vector<CommandDefinition> HelpCommands() {
  return {{"help",
           {},
           {},
           false,
           "the program's help, or a command's: its usage, options and an example",
           &NothingToCheck,
           &Help,
           "tavlek help add-item",
           "COMMAND"}};
}

}  // namespace tavlek::cli
