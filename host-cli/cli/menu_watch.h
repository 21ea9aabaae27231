// menu watch: a foreground process that keeps the desktop menu of the
// prefixes given (every --prefix; with --all every prefix whose menu is
// kept) in step with their Start menus until SIGTERM or SIGINT. Natively;
// Windows has no Wine prefixes.
#pragma once

#include "command/command.h"

namespace tavlek::cli {

Outcome MenuWatch(Session& session, const ParsedCommand& command);
// A pass of menu watch over what changed: menu sync of the links at or below
// the paths of its one argument (watch/sync_part.h) alone.
Outcome MenuSyncPart(Session& session, const ParsedCommand& command);

}  // namespace tavlek::cli
