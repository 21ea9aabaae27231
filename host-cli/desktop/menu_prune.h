// menu prune: every desktop entry, whoever wrote it, whose Exec names a
// prefix that is gone, with the menu, folder and icon files nothing else
// uses (Wine's file-type entries of such prefixes too), then the MIME cache
// refreshed. A prefix is gone only when the folder that should hold it is
// there and it is not (or has no drive_c); one whose folder's parent is
// missing is unreachable, and kept unless `unreachable` is given. Natively;
// Windows has no desktop menu.
#pragma once

#include "command/command.h"

namespace tavlek::cli {

Outcome MenuPrune(bool dry_run, bool unreachable);

}  // namespace tavlek::cli
