// The tavlek program: global options, one command, its report, the exit
// status (0 success; 1 a failure; 2 a usage error; 3 no library, no file, no prefix).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/session.h"

namespace tavlek::cli {

struct CommandLine {
  Settings settings;
  bool help = false;
  bool version = false;
  std::string command;
  std::vector<std::string> words;  // after the command, global options taken out
};

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string* error);

int RunHost(int argc, char** argv);

}  // namespace tavlek::cli
