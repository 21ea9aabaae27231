// menu sync|list|remove --all: the command for every prefix whose desktop
// menu is kept (as `tavlek prefixes` lists them) and that is there, each run
// by this program for that one prefix, so each works under its own lock as
// a run of its own would; one report, with each prefix's own in --json. A
// prefix that fails is reported and the others go on. Natively; Windows has
// no Wine prefixes.
#pragma once

#include "command/command.h"

namespace tavlek::cli {

Outcome MenuForEveryPrefix(Session& session, const ParsedCommand& command);

}  // namespace tavlek::cli
