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
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "menu/desktop_file.h"
#include "menu/files.h"
#include "menu/icon_store.h"
#include "menu/layout.h"
#include "menu/menu_file.h"
#include "menu/ownership.h"

namespace tavlek::menu {

inline constexpr const char* kIconPrefix = "tavlek-";

struct ShortcutFiles {
  MenuPath path;
  ApplicationEntry entry;
  std::optional<IconSource> icon;  // the entry's Icon and kIconKey come from it; none without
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
  std::string text;  // the file's bytes as scanned
  FileVersion version;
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
  std::string detail;                        // the entry's file, or why nothing was written
  std::vector<std::string> files;            // each file written or removed (or that would be), in order
  std::vector<std::string> displaced_icons;  // ours that the entry named before, for RemoveUnusedIcons
  // Why a menu, folder or icon file was not written: its place holds a link or
  // another tool's file that does not serve. The entry itself is in place.
  std::vector<std::string> held;
  // Why the icon's source, there, cannot be read: the entry is written without it.
  std::string icon_trouble;
};

// What one run has learnt of the menu: its icons, and the menu and folder
// files it found or made as they should be, which need no second look.
struct MenuRun {
  explicit MenuRun(const Place& place) : icons(place) {}
  IconStore icons;
  std::unordered_set<std::string> settled_files;
  // Entries a scan read just before, by file, read no second time; they
  // stay the caller's, alive while this names them.
  std::unordered_map<std::string, const FoundEntry*> scanned_entries;
  bool entries_scanned = false;  // scanned_entries holds every entry of the prefix
  // What the leftover sweep needs of the files this run read or wrote, by
  // path. It may keep a file; to remove one it takes what the file holds now:
  // one found again as the same settled version read needs no second read.
  struct ReadFile {
    FileVersion version;              // not settled for one written
    std::optional<std::string> icon;  // an entry's
    bool ours = false;                // a menu or folder file's
    MenuReferences names;             // a menu file's
    static ReadFile Of(const std::string& file, const std::string& text, const FileVersion& version);
  };
  std::unordered_map<std::string, ReadFile> read_files;
  // `entries`, every entry of the prefix as scanned just before, serve this
  // run; they stay the caller's, alive while this names them.
  void Scanned(const std::vector<FoundEntry>& entries);
  // After files were removed, what was there is to be looked at again.
  void FilesRemoved() {
    settled_files.clear();
    icons.ForgetFiles();
  }
};

// Puts a shortcut's files in place for `prefix`, writing only what differs;
// with `dry_run` it only says what it would do.
Change WriteShortcut(const Place& place, const ShortcutFiles& shortcut, const std::string& prefix, bool dry_run,
                     MenuRun& run);
Change WriteShortcut(const Place& place, const ShortcutFiles& shortcut, const std::string& prefix, bool dry_run);

// The folder files that the menu files name, but those gone.
std::set<std::string> FolderFilesNamed(const Place& place, const std::set<std::string>& gone_menu_files,
                                       std::vector<std::string>* unread = nullptr);

// Whether the entry at `path` was written from what `stamp` names (kStampKey:
// the link as it is now, and all else its entry is made of) and its icon, menu
// file and folder files are as they would be written: then there is nothing
// to write, told without reading the link or rebuilding the entry. Anything
// that cannot be looked at, or is held, is no "current": the write says so.
bool ShortcutCurrent(const Place& place, const MenuPath& path, const std::string& stamp, MenuRun& run);

// Removes the icons of `names` that no entry of the menu names any more,
// whoever wrote it; `gone_files` are entries that count as gone already.
// While an entry cannot be read, every icon stays, and that is a failure.
void RemoveUnusedIcons(const Place& place, std::set<std::string> names, const std::set<std::string>& gone_files,
                       bool dry_run, std::vector<std::string>* removed, std::vector<std::string>* failures);

// Removes the entries and what only they used. One line per removed file in
// `removed`, one per failure in `failures`. With `dry_run` nothing is removed.
void RemoveEntries(const Place& place, const std::vector<FoundEntry>& entries, bool dry_run,
                   std::vector<std::string>* removed, std::vector<std::string>* failures);

}  // namespace tavlek::menu
