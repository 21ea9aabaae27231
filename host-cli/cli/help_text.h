// The help texts, made from the command table: the program's (--help), each
// command's (COMMAND --help, help COMMAND), and the pieces that the man page
// and the completions are made of.
#pragma once

#include <string>
#include <vector>

#include "command/command.h"

namespace tavlek::cli {

struct ExitStatus {
  int code;
  const char* meaning;
};
const std::vector<ExitStatus>& ExitStatuses();

// "tavlek [OPTION...] COMMAND [ARGUMENT...]"
std::string ProgramUsage();
// "-q, --quiet" or "--log FILE"
std::string OptionShape(const OptionDefinition& option);
// The commands a user sees, in the table's order.
std::vector<const CommandDefinition*> VisibleCommands();

std::vector<std::string> ProgramHelp();
std::vector<std::string> CommandHelp(const CommandDefinition& definition);

// The program's version ("tavlek 1.0.0"), its copyright and its licence, a line each.
std::vector<std::string> VersionText();
const char* ProgramVersion();
// The licence's SPDX name: "MIT".
const char* ProgramLicense();

}  // namespace tavlek::cli
