#include "menu/menu_store.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "menu/entry_text.h"
#include "menu/files.h"
#include "menu/menu_file.h"

namespace tavlek::menu {
namespace {

std::string MarkedMenuFileText(const MenuPath& path) {
  std::string text = MenuFileText(path);
  const auto root = text.find("<Menu>");
  return text.insert(root, kMenuFileMark);
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// An icon of ours is a regular file; a link at its place is not ours to remove.
bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Why a file that is not ours holds the place of one of ours.
std::string HeldBecause(const std::string& file) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return file + " cannot be read";
  if (S_ISLNK(status.st_mode)) return file + " is a symbolic link, not written over";
  if (!S_ISREG(status.st_mode)) return file + " is no regular file, not written over";
  return file + " is another tool's file, not written over";
}

// The sizes folders of the icon theme (16x16, 32x32, ...) that exist.
std::vector<int> IconSizesPresent(const Place& place) {
  std::vector<int> sizes;
  DIR* listing = ::opendir(IconsRoot(place).c_str());
  if (listing == nullptr) return sizes;
  while (const dirent* entry = ::readdir(listing)) {
    int width = 0;
    int height = 0;
    char tail = 0;
    if (std::sscanf(entry->d_name, "%dx%d%c", &width, &height, &tail) == 2 && width == height && width > 0) {
      sizes.push_back(width);
    }
  }
  ::closedir(listing);
  return sizes;
}

// The files that a shortcut's set would write, with the reason it cannot be
// made when a name or a field is unfit.
struct PlannedFile {
  std::string path;
  std::string bytes;
  enum class When { kDiffers, kMissing } when;
};

std::optional<std::vector<PlannedFile>> PlanShortcut(const Place& place, const ShortcutFiles& shortcut,
                                                     std::string* why) {
  if (auto unfit = UnfitMenuPath(shortcut.path)) {
    *why = *unfit;
    return std::nullopt;
  }
  auto entry = ApplicationEntryText(shortcut.entry, why);
  if (!entry) return std::nullopt;
  std::vector<PlannedFile> files;
  files.push_back({EntryFile(place, shortcut.path), *entry, PlannedFile::When::kDiffers});
  for (const auto& [size, png] : shortcut.icons) {
    files.push_back({IconFile(place, size, shortcut.entry.icon), png, PlannedFile::When::kDiffers});
  }
  files.push_back({MenuFile(place, shortcut.path), MarkedMenuFileText(shortcut.path), PlannedFile::When::kDiffers});
  for (const MenuLevel& level : MenuLevels(shortcut.path)) {
    auto directory = DirectoryEntryText(level.shown, level.name == "wine-wine" ? "wine" : "folder", why);
    if (!directory) return std::nullopt;
    // A space's folder files are ours, and follow its label; Wine's are shared.
    const bool ours =
        level.name.compare(0, 5 + std::string(kSpacePrefix).size(), std::string("wine-") + kSpacePrefix) == 0;
    files.push_back({DirectoriesFolder(place) + "/" + level.name + ".directory", *directory,
                     ours ? PlannedFile::When::kDiffers : PlannedFile::When::kMissing});
  }
  return files;
}

// A change that stopped part way: the files it did change stay counted.
Change Failed(Change change, const std::string& why) {
  change.kind = Change::Kind::kFailed;
  change.detail = why;
  return change;
}

// What becomes of a planned file: written, kept as it is (the same, or
// another tool's that serves as well), or held by one that is not ours and
// does not serve, which is reported.
enum class Decision { kWrite, kKeep, kHeld };

Decision Decide(const PlannedFile& file, const std::optional<std::string>& present, const std::string& desktop_id) {
  if (!present) return Exists(file.path) ? Decision::kHeld : Decision::kWrite;  // a link, a folder, ...
  if (*present == file.bytes) return Decision::kKeep;
  if (EndsWith(file.path, ".menu")) {
    if (IsOurMenuFile(*present)) return Decision::kWrite;
    const auto ids = ReadMenuReferences(*present).desktop_files;
    return std::find(ids.begin(), ids.end(), desktop_id) != ids.end() ? Decision::kKeep : Decision::kHeld;
  }
  if (EndsWith(file.path, ".directory")) {
    if (file.when == PlannedFile::When::kMissing) return Decision::kKeep;  // shared: any folder file names it
    return IsOurFolderFile(file.path, present) ? Decision::kWrite : Decision::kHeld;
  }
  return Decision::kWrite;
}

std::vector<FoundEntry> EntriesOf(const Place& place, const std::vector<std::string>& files) {
  std::vector<FoundEntry> found;
  for (const std::string& file : files) {
    const auto path = MenuPathOfEntryFile(place, file);
    const auto text = ReadRegularFile(file, 1u << 20);
    if (!path || !text) continue;
    FoundEntry entry{file, *path, ReadDesktopEntryKeys(*text), std::nullopt};
    entry.owner = OwnerOfEntry(entry.keys);
    found.push_back(std::move(entry));
  }
  return found;
}

}  // namespace

std::vector<FoundEntry> ScanEntries(const Place& place) {
  return EntriesOf(place, FilesBelow(WineRoot(place), ".desktop"));
}

std::vector<FoundEntry> ScanEntries(const Place& place, const std::vector<std::string>& spaces) {
  std::vector<std::string> files = FilesBelow(EntriesRoot(place), ".desktop");
  for (const std::string& space : spaces) {
    for (std::string& file : FilesBelow(WineRoot(place) + "/" + space, ".desktop")) files.push_back(std::move(file));
  }
  return EntriesOf(place, files);
}

Change WriteShortcut(const Place& place, const ShortcutFiles& shortcut, const std::string& prefix, bool dry_run) {
  Change change;
  std::string why;
  const auto planned = PlanShortcut(place, shortcut, &why);
  if (!planned) return {Change::Kind::kFailed, why};
  const std::string& entry_file = planned->front().path;
  if (const auto present = ReadRegularFile(entry_file, 1u << 20)) {
    const auto keys = ReadDesktopEntryKeys(*present);
    const auto owner = OwnerOfEntry(keys);
    if (!owner || !SamePrefix(owner->prefix, prefix)) {
      return {Change::Kind::kFailed, entry_file + " is there already and is not this prefix's entry"};
    }
    const auto exec = keys.find("Exec");
    const bool starts_right = exec != keys.end() && !ExecHasLonePercent(exec->second) &&
                              (!shortcut.starts_right || shortcut.starts_right(*owner));
    if (!owner->written_here && starts_right) return {Change::Kind::kKeptForeign, entry_file};
    change.kind = Change::Kind::kNone;  // ours, or another's that does not start its link: rewritten
  } else if (Exists(entry_file)) {
    return {Change::Kind::kFailed, entry_file + " is there already and is no regular file"};
  } else {
    change.kind = Change::Kind::kCreated;
  }
  change.detail = entry_file;
  // The menu file goes in after the entry and its icons, so that a menu never
  // names an entry that is not there yet.
  const std::string desktop_id = DesktopFileId(shortcut.path);
  for (const PlannedFile& file : *planned) {
    const Decision decision = Decide(file, ReadRegularFile(file.path), desktop_id);
    if (decision == Decision::kHeld) change.held.push_back(HeldBecause(file.path));
    if (decision != Decision::kWrite) continue;
    if (change.kind == Change::Kind::kNone) change.kind = Change::Kind::kUpdated;
    if (!dry_run && !WriteFileAtomically(file.path, file.bytes, &why)) return Failed(std::move(change), why);
    change.files.push_back(file.path);
  }
  // Sizes that the icon no longer holds.
  if (shortcut.entry.icon.compare(0, std::string(kIconPrefix).size(), kIconPrefix) == 0) {
    for (int size : IconSizesPresent(place)) {
      const std::string file = IconFile(place, size, shortcut.entry.icon);
      if (shortcut.icons.count(size) != 0 || !IsRegularFile(file)) continue;
      if (change.kind == Change::Kind::kNone) change.kind = Change::Kind::kUpdated;
      if (!dry_run && !RemoveFile(file, &why)) return Failed(std::move(change), why);
      change.files.push_back(file);
    }
  }
  return change;
}

std::set<std::string> FolderFilesNamed(const Place& place, const std::set<std::string>& gone_menu_files) {
  std::set<std::string> named;
  for (const std::string& file : FilesBelow(MenuFilesFolder(place), ".menu")) {
    if (gone_menu_files.count(file) != 0) continue;
    const auto text = ReadRegularFile(file);
    if (!text) continue;
    for (const std::string& name : ReadMenuReferences(*text).directories) named.insert(name);
  }
  return named;
}

void RemoveEntries(const Place& place, const std::vector<FoundEntry>& entries, bool dry_run,
                   std::vector<std::string>* removed, std::vector<std::string>* failures) {
  if (entries.empty()) return;  // the look at every menu file below is for what they left
  std::string why;
  std::set<std::string> gone_files;
  std::set<std::string> directories;  // named by a removed menu file of another tool's: its own
  std::set<std::string> ours_named;   // named by a removed menu file of ours: only ours go
  std::set<std::string> icons;        // named by a removed entry
  const auto remove = [&](const std::string& file) {
    if (dry_run || RemoveFile(file, &why)) {
      removed->push_back(file);
      gone_files.insert(file);
      return true;
    }
    failures->push_back(why);
    return false;
  };
  for (const FoundEntry& entry : entries) {
    if (!remove(entry.file)) continue;
    if (!dry_run) RemoveEmptyFoldersUpTo(ParentOf(entry.file), EntryFolderStop(place, entry.path));
    const auto icon = entry.keys.find("Icon");
    if (icon != entry.keys.end() && !icon->second.empty() && icon->second.find('/') == std::string::npos) {
      icons.insert(icon->second);
    }
    const std::string menu_file = MenuFile(place, entry.path);
    const auto text = ReadRegularFile(menu_file);
    if (!text) continue;
    const MenuReferences references = ReadMenuReferences(*text);
    // The entry's own menu file; one that includes no entry is the user's.
    bool only_this = !references.desktop_files.empty();
    for (const std::string& id : references.desktop_files) only_this = only_this && id == DesktopFileId(entry.path);
    if (!only_this || !remove(menu_file)) continue;
    (IsOurMenuFile(*text) ? ours_named : directories)
        .insert(references.directories.begin(), references.directories.end());
  }
  for (const std::string& name : ours_named) {
    const std::string file = DirectoriesFolder(place) + "/" + name;
    if (IsOurFolderFile(file, ReadRegularFile(file))) directories.insert(name);
  }

  // What the menu files and entries that stay still name.
  const std::set<std::string> named_directories = FolderFilesNamed(place, gone_files);
  for (const std::string& name : directories) {
    const std::string file = DirectoriesFolder(place) + "/" + name;
    if (named_directories.count(name) == 0 && name.find('/') == std::string::npos && Exists(file)) remove(file);
  }
  if (icons.empty()) return;
  for (const std::string& file : FilesBelow(place.data_home + "/applications", ".desktop")) {
    if (gone_files.count(file) != 0) continue;
    const auto text = ReadRegularFile(file, 1u << 20);
    if (!text) continue;
    const auto keys = ReadDesktopEntryKeys(*text);
    const auto icon = keys.find("Icon");
    if (icon != keys.end()) icons.erase(icon->second);
  }
  for (const std::string& icon : icons) {
    for (int size : IconSizesPresent(place)) {
      const std::string file = IconFile(place, size, icon);
      if (IsRegularFile(file)) remove(file);
    }
  }
}

}  // namespace tavlek::menu
