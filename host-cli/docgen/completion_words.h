// What the three shell completions are made of, from the command table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "command/command.h"

namespace tavlek::docgen {

extern const char kMadeFrom[];

// Inside '...' of bash and zsh; inside '...' of fish (\\ and ' escaped).
std::string ShellQuoted(const std::string& text);
std::string FishQuoted(const std::string& text);
std::string Join(const std::vector<std::string>& words);

// "--quiet" and "-q".
std::vector<std::string> Forms(const cli::OptionDefinition& option);

// The global options' words: flags, options that take a value, and those
// whose value is a Linux file or folder ("FILE", "FOLDER").
struct GlobalWords {
  std::vector<std::string> flags, values, files, folders;
};
GlobalWords GlobalWordsOf();

std::vector<std::string> CommandNames();
// The command's arguments, the optional one last.
std::vector<std::string> ArgumentNames(const cli::CommandDefinition& definition);
// The command's options ("--workdir") that take a value, and those that do not.
std::vector<std::string> ValueOptions(const cli::CommandDefinition& definition);
std::vector<std::string> FlagOptions(const cli::CommandDefinition& definition);
// The command's options whose value is one of a few words: "--show" and
// "normal maximized minimized".
std::vector<std::pair<std::string, std::string>> OptionChoices(const cli::CommandDefinition& definition);
// The words of its first argument, when it is one of a few ("sync remove list").
std::vector<std::string> FirstArgumentChoices(const cli::CommandDefinition& definition);

}  // namespace tavlek::docgen
