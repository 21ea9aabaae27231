// The prefixes command's report: every Wine prefix of this user, with where
// it was found, its state, its Programs folder, its shortcuts and entries,
// and its Wine. Natively in prefixes/; Windows has no Wine prefixes.
#pragma once

#include "command/command.h"

namespace tavlek::cli {

Outcome ListPrefixes(Session& session);

}  // namespace tavlek::cli
