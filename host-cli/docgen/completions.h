// The shell completions, made from the command table: commands, options, the
// values that are Linux paths, and the group names of the prefix in use
// (from the hidden __complete-groups command of the program being completed).
#pragma once

#include <string>

namespace tavlek::docgen {

std::string BashCompletion();
std::string ZshCompletion();
std::string FishCompletion();

}  // namespace tavlek::docgen
