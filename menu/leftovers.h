// What this host wrote to the desktop menu that nothing uses any more, found
// by what it wrote rather than through entries, since a run killed part way
// leaves files with no entry to lead to them: icons named kIconPrefix... that
// no entry names, menu files of ours whose entries are all missing, folder
// files of ours that no menu file names, and temporaries whose writer is gone.
#pragma once

#include <string>
#include <vector>

#include "menu/layout.h"
#include "menu/menu_store.h"

namespace tavlek::menu {

// One line per removed file in `removed`, one per failure in `failures`.
// With `dry_run` nothing is removed. A file that `run`, when given, read and
// finds as it was read is not read again.
void RemoveLeftovers(const Place& place, bool dry_run, std::vector<std::string>* removed,
                     std::vector<std::string>* failures, const MenuRun* run = nullptr);

}  // namespace tavlek::menu
