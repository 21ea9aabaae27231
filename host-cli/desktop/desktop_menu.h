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
#include <vector>

#include "command/command.h"

namespace tavlek::cli {

// What the desktop menu takes of the host's settings.
struct MenuSettings {
  bool menu = false;  // keep the desktop menu's entries for what is written
  std::string wine;   // the Wine that entries run; "" for $TAVLEK_WINE, else "wine"
};

// After a shortcut was written at `link` (a Windows path): under --menu its
// entry is made or rewritten. `replaced`, when not "", is the link it took
// the place of, whose entry goes when that link is gone.
void MenuAfterWrite(const MenuSettings& settings, const std::string& link, const std::string& replaced,
                    Outcome& outcome);
// After the shortcuts at or below `path` (a link or a folder) were removed:
// this prefix's entries of links there that no longer exist go.
void MenuAfterRemoval(const MenuSettings& settings, const std::string& path, Outcome& outcome);
// The same for many paths, with one look at the menu.
void MenuAfterRemovals(const MenuSettings& settings, const std::vector<std::string>& paths, Outcome& outcome);

// The folders below which the menu writes, to put on the disk before a run
// reports done; none without --menu.
std::vector<std::string> MenuFolders(const MenuSettings& settings);

// `part`, when given: the links at or below these paths alone (names below
// the Programs folder joined by "/" as the disk spells them, UTF-8) are
// looked at, and only entries of links there that are gone removed: a pass
// of menu watch over the folders that changed.
Outcome MenuSync(const MenuSettings& settings, bool dry_run, const std::vector<std::string>* part = nullptr);
Outcome MenuRemoveAll(const MenuSettings& settings, bool dry_run);
Outcome MenuList(const MenuSettings& settings);

}  // namespace tavlek::cli
