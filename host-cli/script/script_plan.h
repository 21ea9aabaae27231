// A setup script read and checked as a whole before any of it runs: one
// command a line, in the language of script_lexer.h, and `set NAME VALUE`
// for the ${NAME} that later lines use. A line that does not parse, an
// unknown command or option, a missing argument or a bad value stops the
// reading at that line, so nothing of a broken script runs at all.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/command.h"

namespace tavlek::cli {

struct PlannedCommand {
  int line;
  const CommandDefinition* definition;
  ParsedCommand command;  // texts in the library's code page
};

struct PlanError {
  int line;
  std::string message;
  std::size_t column = 0;  // in characters from 1; 0 when the fault is the line's as a whole
};

// `text` is the script file's UTF-8 content (a byte order mark is skipped).
std::optional<std::vector<PlannedCommand>> PlanScript(std::string_view text, PlanError* error);

// The same reading, one command at a time, so that a long script is not
// held as a plan too: `each` gets every command in order and may stop the
// walk by answering false. False, with `error` set, for a line that does not
// read; true otherwise (whether or not `each` stopped it).
bool WalkScript(std::string_view text, PlanError* error, const std::function<bool(const PlannedCommand&)>& each);

}  // namespace tavlek::cli
