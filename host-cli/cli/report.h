// How the program reports: the text on standard output, one diagnostic form
// on standard error, or one JSON object on standard output (--json), whose
// "version" is the version of the JSON format (docs/json.md).
#pragma once

#include <string>

#include "cli/session.h"
#include "command/command.h"

namespace tavlek::cli {

constexpr int kJsonFormatVersion = 1;

void ReportOutcome(Outcome& outcome, const ParsedCommand& command, const Settings& settings);
// "tavlek: message" and the usage (the command's when it is known); with
// --json also an error object. Returns the exit status of a usage error.
int ReportUsageError(const std::string& message, const CommandDefinition* command, bool json);
// What keeps any command from running here (exit 3), before one has started.
int ReportEnvironmentError(const std::string& message, const CommandDefinition* command, bool json);
void ReportVersion(bool json);

}  // namespace tavlek::cli
