// The commands of each family, gathered into the one table by
// cli/command_table.cpp.
#pragma once

#include <vector>

#include "command/command.h"

namespace tavlek::cli {

// The commands of each family, for the table.
std::vector<CommandDefinition> GroupCommands();
std::vector<CommandDefinition> ItemCommands();
std::vector<CommandDefinition> TreeCommands();
std::vector<CommandDefinition> HotkeyCommands();
std::vector<CommandDefinition> ScriptCommands();
std::vector<CommandDefinition> UninstallCommands();
std::vector<CommandDefinition> MenuCommands();
std::vector<CommandDefinition> PrefixesCommands();
std::vector<CommandDefinition> HelpCommands();
std::vector<CommandDefinition> CompletionCommands();

}  // namespace tavlek::cli
