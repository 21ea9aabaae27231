// What the desktop menu needs of this host: where the menu lives, which prefix
// and Wine its entries name, and a shortcut of the Programs folder turned into
// the files of its entry.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_menu.h"
#include "host-services/link_reader.h"
#include "host-services/windows_path.h"
#include "menu/menu_store.h"

namespace tavlek::cli {

struct MenuContext {
  menu::Place place;
  std::string prefix;                              // the prefix's folder, resolved
  std::vector<std::string> wine;                   // the program and its arguments (prefixes/wine_choice.h)
  std::string programs;                            // the Programs folder, a Windows path ending in "\"
  std::string programs_on_disk;                    // its Linux path; "" when it has none
  std::optional<paths::SplitPath> programs_split;  // its names
  // ~/.wine keeps Wine's layout; every other prefix has a space of its own,
  // a submenu of Wine's named by its label.
  bool default_prefix = false;
  std::string space;  // "tavlek-" and a key of the prefix's folder; ~/.wine's for names Wine would join
  std::string label;
  std::string made_of;                 // a key of all but the link that its entries are made of (LinkStamp)
  std::shared_ptr<menu::MenuRun> run;  // what this run has learnt of the menu, shared by its commands
};

// Once a run for each prefix and menu: a script's thousand adds look once.
// `entries_now`, when given, gets EntriesOfPrefix as they are now, and what
// could not be read of them adds its reason to `failures`.
std::optional<MenuContext> MenuContextOf(const MenuSettings& settings, std::string* why,
                                         std::vector<menu::FoundEntry>* entries_now = nullptr,
                                         std::vector<std::string>* failures = nullptr);

// The prefix's entries, in Wine's layout and its own space (no other prefix's).
// What could not be read adds its reason to `failures`, when given.
std::vector<menu::FoundEntry> EntriesOfPrefix(const MenuContext& context, std::vector<std::string>* failures = nullptr);

// A link's place in the menu, its names spelt as the file system holds them;
// nullopt (and `why`) for a link that is not below the Programs folder.
// `on_disk`, when given, gets the link's Linux path ("" for none).
std::optional<menu::MenuPath> MenuPathOf(const MenuContext& context, const std::string& link, std::string* why,
                                         std::string* on_disk = nullptr);
// What an entry of the link at `linux_path` is made from (menu::kStampKey):
// the link file's identity and the context's; "" when the link is not there.
std::string LinkStamp(const MenuContext& context, const std::string& linux_path);

// The entry, menu and icon files of the shortcut at `link` (a Windows path)
// with these fields; nullopt and `why` when it gets none. `link_on_disk`,
// when given, gets the link's Linux path ("" for none). `stamp`, when given,
// is the link's LinkStamp taken before its fields were read.
std::optional<menu::ShortcutFiles> ShortcutFilesOf(const MenuContext& context, const std::string& link,
                                                   const LinkFileFields& fields, std::string* why,
                                                   std::string* link_on_disk = nullptr,
                                                   const std::string* stamp = nullptr);

// One text for one link file (its Linux path, resolved), whatever spelling
// names it: a Windows path (ANSI), or an entry's link.
std::string LinkFileKey(const std::string& windows_link);
std::string LinkFileKeyOfPath(const std::string& linux_path);
std::string OwnerLinkKey(const menu::EntryOwner& owner);

// True when the link an entry runs is not there (any more). A look that
// fails is no "gone": false, and the reason in `why` when given.
bool LinkGone(const menu::EntryOwner& owner, std::string* why = nullptr);
// True when the link an entry runs is `path` or lies below it (Windows paths).
bool LinkAtOrBelow(const menu::EntryOwner& owner, const std::string& path);

struct StartMenuShortcut {
  std::string link;  // a Windows path
  LinkFileFields fields;
  std::string unreadable;  // why the link file cannot be read; "" when it can
};
// Every shortcut below the Programs folder.
std::vector<StartMenuShortcut> StartMenuShortcuts(const MenuContext& context);
// Every link file below the Programs folder, none read: its Windows path, and
// its Linux path as listed ("" where the Programs folder has none). A name
// the listing could not give back as it is on disk finds no file there.
// What is skipped (a folder that cannot be read, a symbolic link, which is
// never followed) is listed with the reason in `unreadable`.
struct ListedLink {
  std::string link;
  std::string on_disk;
  std::string unreadable;
};
// `part`, when given: only what is at or below these paths, names below the
// Programs folder joined by "/" as the disk spells them (UTF-8); the rest of
// the Start menu is not looked at. Without a Linux path of the Programs
// folder, all of it.
std::vector<ListedLink> StartMenuLinks(const MenuContext& context, const std::vector<std::string>* part = nullptr);
// The Windows path of `relative` (as for StartMenuLinks' `part`) below the Programs folder.
std::string StartMenuPathOf(const MenuContext& context, const std::string& relative);

}  // namespace tavlek::cli
