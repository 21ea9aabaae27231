#include "menu/menu_store.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_set>

#include "menu/entry_text.h"
#include "menu/file_calls.h"
#include "menu/files.h"
#include "menu/menu_file.h"

namespace tavlek::menu {
namespace {

// For a removal: a look that fails for another reason than nothing being
// there counts as something there, whose removal then fails with the reason.
bool Exists(const std::string& path) {
  struct stat status {};
  return Calls().lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// An icon of ours is a regular file; a link at its place is not ours to
// remove. A look that fails for another reason than nothing being there
// counts as an icon there, whose removal then fails with the reason.
bool IsIconFile(const std::string& path) {
  struct stat status {};
  if (Calls().lstat(path.c_str(), &status) != 0) return errno != ENOENT && errno != ENOTDIR;
  return S_ISREG(status.st_mode);
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Why a file that is not ours holds the place of one of ours.
std::string HeldBecause(const std::string& file) {
  struct stat status {};
  if (Calls().lstat(file.c_str(), &status) != 0) return file + " cannot be read";
  if (S_ISLNK(status.st_mode)) return file + " is a symbolic link, not written over";
  if (!S_ISREG(status.st_mode)) return file + " is no regular file, not written over";
  return file + " is another tool's file, not written over";
}

// For a write: whether something is at `path`; a look that fails sets `why`.
bool There(const std::string& path, std::string* why) {
  struct stat status {};
  if (Calls().lstat(path.c_str(), &status) == 0) return true;
  if (errno != ENOENT && errno != ENOTDIR) *why = "cannot look at " + path + ": " + std::strerror(errno);
  return false;
}

// The sizes folders of the icon theme (16x16, 32x32, ...) that exist; a
// theme folder that cannot be read adds its reason to `failures`.
std::vector<int> IconSizesPresent(const Place& place, std::vector<std::string>& failures) {
  std::vector<int> sizes;
  const std::string root = IconsRoot(place);
  DIR* listing = Calls().opendir(root.c_str());
  if (listing == nullptr) {
    if (errno != ENOENT && errno != ENOTDIR) failures.push_back("cannot list " + root + ": " + std::strerror(errno));
    return sizes;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = Calls().readdir(listing);
    if (entry == nullptr) {
      if (errno != 0) failures.push_back("cannot list " + root + ": " + std::strerror(errno));
      break;
    }
    int width = 0;
    int height = 0;
    char tail = 0;
    if (std::sscanf(entry->d_name, "%dx%d%c", &width, &height, &tail) == 2 && width == height && width > 0) {
      sizes.push_back(width);
    }
  }
  Calls().closedir(listing);
  return sizes;
}

// The files that a shortcut's set would write, with the reason it cannot be
// made when a name or a field is unfit.
struct PlannedFile {
  std::string path;
  std::string bytes;
  enum class When { kDiffers, kMissing } when;
  // A menu file planned only to be looked at has no bytes: its text is that
  // of this path and these levels, compared as read.
  const MenuPath* menu_path = nullptr;
  std::vector<MenuLevel> levels;
  bool Same(const std::string& present) const {
    return menu_path != nullptr ? IsMenuFileText(present, *menu_path, levels, kMenuFileMark) : present == bytes;
  }
};

// The menu file and the folder files of a path, appended; false and `why`
// when a folder's name is unfit.
// Those in `settled`, when given, are left out; with `to_look_at` the menu
// file's text is not built (PlannedFile::menu_path).
bool PlanMenuFiles(const Place& place, const MenuPath& path, std::vector<PlannedFile>& files, std::string* why,
                   const std::unordered_set<std::string>* settled = nullptr, bool to_look_at = false) {
  std::vector<MenuLevel> levels = MenuLevels(path);
  // One buffer for every level's name: most are settled, looked up and passed over.
  std::string file = DirectoriesFolder(place) + "/";
  const std::size_t folder_size = file.size();
  for (const MenuLevel& level : levels) {
    file.resize(folder_size);
    file.append(level.name).append(".directory");
    if (settled != nullptr && settled->count(file) != 0) continue;
    auto directory = DirectoryEntryText(level.shown, level.name == "wine-wine" ? "wine" : "folder", why);
    if (!directory) return false;
    // A space's folder files are ours, and follow its label; Wine's are shared.
    const bool ours =
        level.name.compare(0, 5 + std::string(kSpacePrefix).size(), std::string("wine-") + kSpacePrefix) == 0;
    files.push_back({file, *directory, ours ? PlannedFile::When::kDiffers : PlannedFile::When::kMissing});
  }
  // Last: it names the entry and the folder files.
  std::string menu_file = MenuFile(place, path);
  if (settled != nullptr && settled->count(menu_file) != 0) return true;
  if (to_look_at) {
    files.push_back({std::move(menu_file), "", PlannedFile::When::kDiffers, &path, std::move(levels)});
  } else {
    files.push_back({std::move(menu_file), MenuFileText(path, levels, kMenuFileMark), PlannedFile::When::kDiffers});
  }
  return true;
}

std::optional<std::vector<PlannedFile>> PlanShortcut(const Place& place, const ShortcutFiles& shortcut,
                                                     const ApplicationEntry& entry_fields,
                                                     const std::map<int, std::string>& icons, std::string* why) {
  if (auto unfit = UnfitMenuPath(shortcut.path)) {
    *why = *unfit;
    return std::nullopt;
  }
  auto entry = ApplicationEntryText(entry_fields, why);
  if (!entry) return std::nullopt;
  // In the order they are written: nothing is named before it is there (the
  // entry names its icons, the menu file the entry and the folder files).
  std::vector<PlannedFile> files;
  for (const auto& [size, png] : icons) {
    files.push_back({IconFile(place, size, entry_fields.icon), png, PlannedFile::When::kDiffers});
  }
  files.push_back({EntryFile(place, shortcut.path), *entry, PlannedFile::When::kDiffers});
  if (!PlanMenuFiles(place, shortcut.path, files, why)) return std::nullopt;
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

// `there`: whether anything is at the file's place, when it holds no regular
// file; `same`: whether what is there is the planned file.
Decision Decide(const PlannedFile& file, const std::optional<std::string>& present, bool there, bool same,
                const std::string& desktop_id) {
  if (!present) return there ? Decision::kHeld : Decision::kWrite;  // a link, a folder, ...
  if (same) return Decision::kKeep;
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

// Reads what is at a planned file's place and decides on it; and whether
// anything was there. A look that fails sets `why`.
// What it read is kept in `run` for the leftover sweep.
std::pair<Decision, bool> Look(const PlannedFile& file, const std::string& desktop_id, MenuRun& run, std::string* why) {
  bool missing = false;
  FileVersion version;
  const auto present = ReadRegularFile(file.path, 16u << 20, why, &missing, &version);
  if (!why->empty()) return {Decision::kKeep, true};
  const bool same = present && file.Same(*present);
  if (same && file.menu_path != nullptr) {
    // Our own text: what it names is known without parsing it.
    MenuRun::ReadFile& read = run.read_files[file.path];
    read = {version, std::nullopt, true, MenuFileReferences(*file.menu_path, file.levels)};
  } else if (present) {
    run.read_files[file.path] = MenuRun::ReadFile::Of(file.path, *present, version);
  }
  const bool there = present.has_value() || (!missing && There(file.path, why));
  return {Decide(file, present, there, same, desktop_id), there};
}

std::vector<FoundEntry> EntriesOf(const Place& place, const std::vector<std::string>& files,
                                  std::vector<std::string>* failures) {
  std::vector<FoundEntry> found;
  for (const std::string& file : files) {
    const auto path = MenuPathOfEntryFile(place, file);
    std::string why;
    FileVersion version;
    const auto text = ReadRegularFile(file, 1u << 20, &why, nullptr, &version);
    if (!why.empty() && failures != nullptr) failures->push_back(why);
    if (!path || !text) continue;
    FoundEntry entry{file, *path, ReadDesktopEntryKeys(*text), std::nullopt, std::move(*text), version};
    entry.owner = OwnerOfEntry(entry.keys);
    found.push_back(std::move(entry));
  }
  return found;
}

// The entry file now, its bytes and keys: as a scan just read it (once), or
// read into `read`; nullptr when there is no such regular file, and then
// `missing` says whether nothing at all is there.
// A file that is there but cannot be read sets `why`.
const FoundEntry* PresentEntry(const std::string& file, MenuRun& run, FoundEntry& read, bool* missing,
                               std::string* why) {
  *missing = false;
  if (auto scanned = run.scanned_entries.find(file); scanned != run.scanned_entries.end()) {
    const FoundEntry* entry = scanned->second;
    run.scanned_entries.erase(scanned);
    return entry;
  }
  auto text = ReadRegularFile(file, 1u << 20, why, missing);
  if (!text) return nullptr;
  read.file = file;
  read.keys = ReadDesktopEntryKeys(*text);
  read.text = std::move(*text);
  return &read;
}

// Whether the icon an entry records is the one its source gives now, all there.
bool RecordedIconCurrent(const std::map<std::string, std::string>& keys, MenuRun& run) {
  const auto record = keys.find(kIconKey);
  const auto source = keys.find(kIconSourceKey);
  if (source == keys.end()) return record == keys.end();
  const auto space = source->second.find(' ');
  if (record == keys.end() || space == std::string::npos) return false;
  char* end = nullptr;
  const long index = std::strtol(source->second.c_str(), &end, 10);
  if (end != source->second.c_str() + space) return false;
  const SharedIcon icon =
      run.icons.IconOf({source->second.substr(space + 1), static_cast<std::int32_t>(index)}, record->second);
  return icon.unwritten.empty() && icon.Record() == record->second;
}

bool IsOurIcon(const std::string& name) {
  return name.compare(0, std::string(kIconPrefix).size(), kIconPrefix) == 0;
}

}  // namespace

MenuRun::ReadFile MenuRun::ReadFile::Of(const std::string& file, const std::string& text, const FileVersion& version) {
  ReadFile read;
  read.version = version;
  if (EndsWith(file, ".desktop")) {
    read.icon = DesktopEntryValue(text, "Icon");
  } else if (EndsWith(file, ".menu")) {
    read.names = ReadMenuReferences(text);
    read.ours = IsOurMenuFile(text, read.names);
  } else if (EndsWith(file, ".directory")) {
    read.ours = IsOurFolderFile(file, text);
  }
  return read;
}

void MenuRun::Scanned(const std::vector<FoundEntry>& entries) {
  for (const FoundEntry& entry : entries) {
    scanned_entries[entry.file] = &entry;
    ReadFile& read = read_files[entry.file];
    read.version = entry.version;
    const auto icon = entry.keys.find("Icon");
    read.icon = icon != entry.keys.end() ? std::optional<std::string>(icon->second) : std::nullopt;
  }
  entries_scanned = true;
}

std::vector<FoundEntry> ScanEntries(const Place& place, std::vector<std::string>* failures) {
  return EntriesOf(place, FilesBelow(WineRoot(place), ".desktop", failures), failures);
}

std::vector<FoundEntry> ScanEntries(const Place& place, const std::vector<std::string>& spaces,
                                    std::vector<std::string>* failures) {
  std::vector<std::string> files = FilesBelow(EntriesRoot(place), ".desktop", failures);
  for (const std::string& space : spaces) {
    for (std::string& file : FilesBelow(WineRoot(place) + "/" + space, ".desktop", failures)) {
      files.push_back(std::move(file));
    }
  }
  return EntriesOf(place, files, failures);
}

Change WriteShortcut(const Place& place, const ShortcutFiles& shortcut, const std::string& prefix, bool dry_run) {
  MenuRun run(place);
  return WriteShortcut(place, shortcut, prefix, dry_run, run);
}

Change WriteShortcut(const Place& place, const ShortcutFiles& shortcut, const std::string& prefix, bool dry_run,
                     MenuRun& run) {
  Change change;
  std::string why;
  if (auto unfit = UnfitMenuPath(shortcut.path)) return {Change::Kind::kFailed, *unfit};
  const std::string entry_file = EntryFile(place, shortcut.path);
  FoundEntry read;
  bool missing = false;
  const FoundEntry* found = PresentEntry(entry_file, run, read, &missing, &why);
  if (!why.empty()) return {Change::Kind::kFailed, why};
  const auto present = found != nullptr ? std::optional<std::string>(found->text) : std::nullopt;
  static const std::map<std::string, std::string> kNoKeys;
  const std::map<std::string, std::string>& keys = found != nullptr ? found->keys : kNoKeys;
  if (present) {
    const auto owner = OwnerOfEntry(keys);
    if (!owner || !SamePrefix(owner->prefix, prefix)) {
      return {Change::Kind::kFailed, entry_file + " is there already and is not this prefix's entry"};
    }
    const auto exec = keys.find("Exec");
    const bool starts_right = exec != keys.end() && !ExecHasLonePercent(exec->second) &&
                              (!shortcut.starts_right || shortcut.starts_right(*owner));
    if (!owner->written_here && starts_right) return {Change::Kind::kKeptForeign, entry_file};
    change.kind = Change::Kind::kNone;  // ours, or another's that does not start its link: rewritten
  } else if (!missing && There(entry_file, &why)) {
    return {Change::Kind::kFailed, entry_file + " is there already and is no regular file"};
  } else if (!why.empty()) {
    return {Change::Kind::kFailed, why};
  } else {
    change.kind = Change::Kind::kCreated;
  }
  ApplicationEntry entry = shortcut.entry;
  SharedIcon icon;
  if (shortcut.icon) {
    const auto recorded = keys.find(kIconKey);
    icon = run.icons.IconOf(*shortcut.icon, recorded != keys.end() ? recorded->second : "");
    if (!icon.sizes.empty()) entry.icon = icon.name;
    change.icon_trouble = icon.trouble;
    // One without its icon for want of a read is not recorded: the next sync rebuilds it.
    if (!icon.trouble.empty()) entry.stamp.clear();
    if (!icon.name.empty() && icon.trouble.empty()) {
      entry.icon_record = icon.Record();
      // A path no entry can carry is not recorded: such an entry is rebuilt each sync.
      if (!UnfitText(shortcut.icon->file)) {
        entry.icon_source = std::to_string(shortcut.icon->index) + " " + shortcut.icon->file;
      }
    }
  }
  const auto planned = PlanShortcut(place, shortcut, entry, icon.unwritten, &why);
  if (!planned) return {Change::Kind::kFailed, why};
  change.detail = entry_file;
  // A set that cannot be put in place whole takes back the files it made,
  // so that nothing stays that no entry uses; the menu file goes in last, so
  // that a menu never names an entry that is not there yet.
  std::vector<std::string> made;
  const auto failed = [&](const std::string& reason) {
    std::string ignored;
    for (auto file = made.rbegin(); file != made.rend(); ++file) {
      if (!RemoveFile(*file, &ignored)) continue;
      run.settled_files.erase(*file);
      change.files.erase(std::remove(change.files.begin(), change.files.end(), *file), change.files.end());
    }
    return Failed(std::move(change), reason);  // what it did change stays counted
  };
  const std::string desktop_id = DesktopFileId(shortcut.path);
  for (const PlannedFile& file : *planned) {
    const bool is_entry = file.path == entry_file;
    if (!is_entry && run.settled_files.count(file.path) != 0) continue;
    // The entry's place was looked at above: missing, or this prefix's.
    Decision decision = Decision::kWrite;
    bool was_there = present.has_value();
    if (!is_entry) {
      const auto looked = Look(file, desktop_id, run, &why);
      if (!why.empty()) return failed(why);
      decision = looked.first;
      was_there = looked.second;
    } else if (present && *present == file.bytes) {
      decision = Decision::kKeep;
    }
    // Where nothing was, a new file is named only while nothing is there still.
    bool written = false;
    if (decision == Decision::kWrite && !dry_run && !was_there) {
      const NewFile made_new = WriteNewFile(file.path, file.bytes, &why);
      if (made_new == NewFile::kFailed) return failed(why);
      written = made_new == NewFile::kWritten;
      if (made_new == NewFile::kThere) {
        // It came to be since the look: looked at again; the entry's own place is another's now.
        if (is_entry) return failed(entry_file + " came to be while it was written");
        const auto looked = Look(file, desktop_id, run, &why);
        if (!why.empty()) return failed(why);
        decision = looked.first;
        was_there = looked.second;
      }
    }
    // A held place is looked at again, and said again, by each entry that needs it.
    if (decision == Decision::kHeld) {
      change.held.push_back(HeldBecause(file.path));
      continue;
    }
    if (decision == Decision::kWrite) {
      if (change.kind == Change::Kind::kNone) change.kind = Change::Kind::kUpdated;
      run.read_files.erase(file.path);
      if (!dry_run && !written && !WriteFileAtomically(file.path, file.bytes, &why)) return failed(why);
      if (!dry_run && !EndsWith(file.path, ".png"))
        run.read_files[file.path] = MenuRun::ReadFile::Of(file.path, file.bytes, {});
      if (!dry_run && !was_there && file.when == PlannedFile::When::kDiffers) made.push_back(file.path);
      change.files.push_back(file.path);
    }
    if (!is_entry) run.settled_files.insert(file.path);
  }
  if (!icon.unwritten.empty()) run.icons.Written(icon.name);
  const auto before = keys.find("Icon");
  if (before != keys.end() && before->second != entry.icon && IsOurIcon(before->second)) {
    change.displaced_icons.push_back(before->second);
  }
  return change;
}

std::set<std::string> FolderFilesNamed(const Place& place, const std::set<std::string>& gone_menu_files,
                                       std::vector<std::string>* unread) {
  std::set<std::string> named;
  for (const std::string& file : FilesBelow(MenuFilesFolder(place), ".menu", unread)) {
    if (gone_menu_files.count(file) != 0) continue;
    std::string why;
    const auto text = ReadRegularFile(file, 16u << 20, &why);
    if (!why.empty() && unread != nullptr) unread->push_back(why);
    if (!text) continue;
    for (const std::string& name : ReadMenuReferences(*text).directories) named.insert(name);
  }
  return named;
}

bool ShortcutCurrent(const Place& place, const MenuPath& path, const std::string& stamp, MenuRun& run) {
  if (stamp.empty() || UnfitMenuPath(path)) return false;
  const std::string entry_file = EntryFile(place, path);
  const auto scanned = run.scanned_entries.find(entry_file);
  FoundEntry read;
  const FoundEntry* present = scanned != run.scanned_entries.end() ? scanned->second : nullptr;
  // A scan of every entry of the prefix just before did not find it: not current.
  if (present == nullptr && run.entries_scanned) return false;
  if (present == nullptr) {
    // One that cannot be read is left to the write, which says why.
    if (auto text = ReadRegularFile(entry_file, 1u << 20)) {
      read.keys = ReadDesktopEntryKeys(*text);
      present = &read;
    }
  }
  if (present == nullptr) return false;
  const auto& keys = present->keys;
  const auto written_from = keys.find(kStampKey);
  if (written_from == keys.end() || written_from->second != stamp || !RecordedIconCurrent(keys, run)) return false;
  std::vector<PlannedFile> files;
  std::string why;
  if (!PlanMenuFiles(place, path, files, &why, &run.settled_files, /*to_look_at=*/true)) return false;
  const std::string desktop_id = DesktopFileId(path);
  for (const PlannedFile& file : files) {
    if (Look(file, desktop_id, run, &why).first != Decision::kKeep || !why.empty()) return false;
    run.settled_files.insert(file.path);
  }
  if (scanned != run.scanned_entries.end()) run.scanned_entries.erase(scanned);
  return true;
}

void RemoveUnusedIcons(const Place& place, std::set<std::string> names, const std::set<std::string>& gone_files,
                       bool dry_run, std::vector<std::string>* removed, std::vector<std::string>* failures) {
  if (names.empty()) return;
  // Every writer's entries count: one that Wine wrote may name our icon too.
  // An entry that cannot be read may name any: while one cannot, all stay.
  std::vector<std::string> unread;
  std::string why;
  for (const std::string& file : FilesBelow(place.data_home + "/applications", ".desktop", &unread)) {
    if (gone_files.count(file) != 0) continue;
    why.clear();
    const auto text = ReadRegularFile(file, 1u << 20, &why);
    if (!why.empty()) unread.push_back(why);
    if (!text) continue;
    if (const auto icon = DesktopEntryValue(*text, "Icon")) names.erase(*icon);
  }
  if (!unread.empty()) names.clear();
  const std::vector<int> sizes = names.empty() ? std::vector<int>() : IconSizesPresent(place, unread);
  for (const std::string& name : names) {
    for (int size : sizes) {
      const std::string file = IconFile(place, size, name);
      if (!IsIconFile(file)) continue;
      if (dry_run || RemoveFile(file, &why)) {
        removed->push_back(file);
      } else {
        failures->push_back(why);
      }
    }
  }
  failures->insert(failures->end(), unread.begin(), unread.end());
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
    why.clear();
    const auto text = ReadRegularFile(menu_file, 16u << 20, &why);
    if (!why.empty()) failures->push_back(why);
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
    why.clear();
    const auto text = ReadRegularFile(file, 1u << 20, &why);
    if (!why.empty()) failures->push_back(why);  // not known to be ours: it stays, and that is said
    if (IsOurFolderFile(file, text)) directories.insert(name);
  }

  // What the menu files and entries that stay still name.
  // A file that cannot be read may name anything: while one cannot, what
  // they share stays.
  std::vector<std::string> unread;
  const std::set<std::string> named_directories = FolderFilesNamed(place, gone_files, &unread);
  if (!unread.empty()) directories.clear();
  for (const std::string& name : directories) {
    const std::string file = DirectoriesFolder(place) + "/" + name;
    if (named_directories.count(name) == 0 && name.find('/') == std::string::npos && Exists(file)) remove(file);
  }
  failures->insert(failures->end(), unread.begin(), unread.end());
  RemoveUnusedIcons(place, std::move(icons), gone_files, dry_run, removed, failures);
}

}  // namespace tavlek::menu
