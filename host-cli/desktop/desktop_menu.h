// The Linux desktop menu kept in step with the Start menu: a desktop entry
// (with its menu file, folder files and icons) for each shortcut below the
// Programs folder. Written only under --menu; removed whenever a shortcut
// goes. Natively in desktop/; the Windows build has no such menu.
//
// A failure to write or remove an entry never undoes the shortcut: it is a
// warning with the reason (Outcome::menu_out_of_step), and under --menu the
// program's exit status is 1 once the command, or the whole script, is done.
#pragma once

#include <string>

#include "command/command.h"

namespace tavlek::cli {

// After a shortcut was written at `link` (a Windows path): under --menu its
// entry is made or rewritten. `replaced`, when not "", is the link it took
// the place of, whose entry goes when that link is gone.
void MenuAfterWrite(Session& session, const std::string& link, const std::string& replaced, Outcome& outcome);
// After the shortcuts at or below `path` (a link or a folder) were removed:
// this prefix's entries of links there that no longer exist go.
void MenuAfterRemoval(Session& session, const std::string& path, Outcome& outcome);

Outcome MenuSync(Session& session, bool dry_run);
Outcome MenuRemoveAll(Session& session, bool dry_run);
Outcome MenuList(Session& session);

}  // namespace tavlek::cli
