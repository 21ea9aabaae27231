// The user's configuration as this run of the program sees it: read once,
// before a command that uses it changes anything.
#pragma once

#include <optional>
#include <string>

#include "config/configuration.h"

namespace tavlek::config {

// Whether a command reads the file: the desktop menu's and the prefixes'
// commands, and every command run with --menu.
bool CommandReadsConfiguration(const std::string& command, bool menu);

// Reads the user's file (once); the reason when it is no configuration.
std::optional<std::string> LoadUserConfiguration();
// Why --wine's text (`option`) or $TAVLEK_WINE is no command line; nullopt
// when both are fine.
std::optional<std::string> WineCommandProblem(const std::string& option);

// What was read; an empty configuration before LoadUserConfiguration or
// after it failed.
const Configuration& UserConfiguration();

}  // namespace tavlek::config
