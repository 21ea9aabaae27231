// The intents of the install log, written before the library call that may
// make what they name; false when the log cannot take them.
#pragma once

#include <string>

#include "command/command.h"

namespace tavlek::cli {

bool IntendGroup(Session& session, const std::string& group);
bool IntendItem(Session& session, const std::string& group, const std::string& item);
bool IntendReplacement(Session& session, const std::string& group, const std::string& old_item,
                       const std::string& new_item);
// The intents of a command of a script (none for one that makes nothing).
bool IntendCommand(Session& session, const ParsedCommand& command);
// The step `what` was not begun, because the install log failed.
Outcome NotBegun(const Session& session, const std::string& what);

}  // namespace tavlek::cli
