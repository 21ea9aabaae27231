// The desktop menu of one user as a store of shortcuts' files: what entries
// it holds, putting one shortcut's files in place, and taking entries out
// with the menu files, folder files and icons that only they used.
//
// What is ours to change: an entry file that carries kLinkKey and names the
// same prefix, menu and folder files we wrote (IsOurMenuFile,
// IsOurFolderFile), and icons named kIconPrefix... Wine's folder files are
// shared with its entries, so they are written only when missing and removed
// only when nothing names them. A place of ours that a link or another's file
// holds is kept and said (Change::held). An
// entry of the same place that another tool wrote is kept as it is while it
// starts its shortcut right (ShortcutFiles::starts_right).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "menu/desktop_file.h"
#include "menu/layout.h"
#include "menu/ownership.h"

namespace tavlek::menu {

inline constexpr const char* kIconPrefix = "tavlek-";

struct ShortcutFiles {
  MenuPath path;
  ApplicationEntry entry;
  std::map<int, std::string> icons;  // PNG by size, named entry.icon; none without an icon
  // Whether an entry that another tool wrote in this one's place starts the
  // shortcut as this one would (its link, its Wine): such an entry is kept,
  // any other rewritten. Without it, any that a launcher reads back whole is kept.
  std::function<bool(const EntryOwner&)> starts_right;
};

struct FoundEntry {
  std::string file;
  MenuPath path;
  std::map<std::string, std::string> keys;
  std::optional<EntryOwner> owner;
  bool BelongsTo(const std::string& prefix) const { return owner && SamePrefix(owner->prefix, prefix); }
};
// Every entry of Wine's folder; or of Wine's layout and these spaces only,
// so that one prefix's work reads no other prefix's space. A folder or an
// entry that cannot be read adds its reason to `failures`, when given: what
// it may hold is not known to be missing.
std::vector<FoundEntry> ScanEntries(const Place& place, std::vector<std::string>* failures = nullptr);
std::vector<FoundEntry> ScanEntries(const Place& place, const std::vector<std::string>& spaces,
                                    std::vector<std::string>* failures = nullptr);

struct Change {
  enum class Kind { kNone, kCreated, kUpdated, kKeptForeign, kFailed };
  Change() = default;
  Change(Kind kind, std::string detail) : kind(kind), detail(std::move(detail)) {}
  Kind kind = Kind::kNone;
  std::string detail;              // the entry's file, or why nothing was written
  std::vector<std::string> files;  // each file written or removed (or that would be), in order
  // Why a menu, folder or icon file was not written: its place holds a link or
  // another tool's file that does not serve. The entry itself is in place.
  std::vector<std::string> held;
};

// Puts a shortcut's files in place for `prefix`, writing only what differs;
// with `dry_run` it only says what it would do.
Change WriteShortcut(const Place& place, const ShortcutFiles& shortcut, const std::string& prefix, bool dry_run);

// The folder files that the menu files name, but those gone.
std::set<std::string> FolderFilesNamed(const Place& place, const std::set<std::string>& gone_menu_files,
                                       std::vector<std::string>* unread = nullptr);

// Removes the entries and what only they used. One line per removed file in
// `removed`, one per failure in `failures`. With `dry_run` nothing is removed.
void RemoveEntries(const Place& place, const std::vector<FoundEntry>& entries, bool dry_run,
                   std::vector<std::string>* removed, std::vector<std::string>* failures);

}  // namespace tavlek::menu
