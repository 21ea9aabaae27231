#include "menu/menu_store.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <unordered_set>

#include "menu/entry_text.h"
#include "menu/files.h"
#include "menu/menu_file.h"

namespace tavlek::menu {
namespace {

constexpr const char* kMenuFileMark = "<!-- Written by tavlek for one entry. -->\n";

std::string MarkedMenuFileText(const MenuPath& path) {
  std::string text = MenuFileText(path);
  const auto root = text.find("<Menu>");
  return text.insert(root, kMenuFileMark);
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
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

// The menu file and the folder files of a path, appended; false and `why`
// when a folder's name is unfit.
// Those in `settled`, when given, are left out.
bool PlanMenuFiles(const Place& place, const MenuPath& path, std::vector<PlannedFile>& files, std::string* why,
                   const std::unordered_set<std::string>* settled = nullptr) {
  std::string menu_file = MenuFile(place, path);
  if (settled == nullptr || settled->count(menu_file) == 0) {
    files.push_back({std::move(menu_file), MarkedMenuFileText(path), PlannedFile::When::kDiffers});
  }
  for (const MenuLevel& level : MenuLevels(path)) {
    const std::string file = DirectoriesFolder(place) + "/" + level.name + ".directory";
    if (settled != nullptr && settled->count(file) != 0) continue;
    auto directory = DirectoryEntryText(level.shown, level.name == "wine-wine" ? "wine" : "folder", why);
    if (!directory) return false;
    // A space's folder files are ours, and follow its label; Wine's are shared.
    const bool ours =
        level.name.compare(0, 5 + std::string(kSpacePrefix).size(), std::string("wine-") + kSpacePrefix) == 0;
    files.push_back({file, *directory, ours ? PlannedFile::When::kDiffers : PlannedFile::When::kMissing});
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
  std::vector<PlannedFile> files;
  files.push_back({EntryFile(place, shortcut.path), *entry, PlannedFile::When::kDiffers});
  for (const auto& [size, png] : icons) {
    files.push_back({IconFile(place, size, entry_fields.icon), png, PlannedFile::When::kDiffers});
  }
  if (!PlanMenuFiles(place, shortcut.path, files, why)) return std::nullopt;
  return files;
}

// A change that stopped part way: the files it did change stay counted.
Change Failed(Change change, const std::string& why) {
  change.kind = Change::Kind::kFailed;
  change.detail = why;
  return change;
}

// A menu file may be rewritten when it is missing or ours.
bool MayWrite(const PlannedFile& file) {
  bool missing = false;
  const auto present = ReadRegularFile(file.path, 16u << 20, &missing);
  if (!present) return missing || !Exists(file.path);  // something that is no regular file stays
  if (*present == file.bytes) return false;
  if (file.when == PlannedFile::When::kMissing) return false;
  if (file.path.size() > 5 && file.path.compare(file.path.size() - 5, 5, ".menu") == 0) {
    return present->find(kMenuFileMark) != std::string::npos;
  }
  return true;
}

std::vector<FoundEntry> EntriesOf(const Place& place, const std::vector<std::string>& files) {
  std::vector<FoundEntry> found;
  for (const std::string& file : files) {
    const auto path = MenuPathOfEntryFile(place, file);
    const auto text = ReadRegularFile(file, 1u << 20);
    if (!path || !text) continue;
    FoundEntry entry{file, *path, ReadDesktopEntryKeys(*text), std::nullopt, std::move(*text)};
    entry.owner = OwnerOfEntry(entry.keys);
    found.push_back(std::move(entry));
  }
  return found;
}

// The entry file now, its bytes and keys: as a scan just read it (once), or
// read into `read`; nullptr when there is no such regular file, and then
// `missing` says whether nothing at all is there.
const FoundEntry* PresentEntry(const std::string& file, MenuRun& run, FoundEntry& read, bool* missing) {
  *missing = false;
  if (auto scanned = run.scanned_entries.find(file); scanned != run.scanned_entries.end()) {
    const FoundEntry* entry = scanned->second;
    run.scanned_entries.erase(scanned);
    return entry;
  }
  auto text = ReadRegularFile(file, 1u << 20, missing);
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
  const FoundEntry* found = PresentEntry(entry_file, run, read, &missing);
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
  } else if (!missing && Exists(entry_file)) {
    return {Change::Kind::kFailed, entry_file + " is there already and is no regular file"};
  } else {
    change.kind = Change::Kind::kCreated;
  }
  ApplicationEntry entry = shortcut.entry;
  SharedIcon icon;
  if (shortcut.icon) {
    const auto recorded = keys.find(kIconKey);
    icon = run.icons.IconOf(*shortcut.icon, recorded != keys.end() ? recorded->second : "");
    if (!icon.sizes.empty()) entry.icon = icon.name;
    if (!icon.name.empty()) {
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
  // The menu file goes in after the entry and its icons, so that a menu never
  // names an entry that is not there yet.
  for (const PlannedFile& file : *planned) {
    const bool is_entry = &file == &planned->front();
    if (!is_entry && run.settled_files.count(file.path) != 0) continue;
    // The entry's place was looked at above: missing, or this prefix's.
    const bool write = is_entry ? !present || *present != file.bytes : MayWrite(file);
    if (!is_entry) run.settled_files.insert(file.path);
    if (!write) continue;
    if (change.kind == Change::Kind::kNone) change.kind = Change::Kind::kUpdated;
    if (!dry_run && !WriteFileAtomically(file.path, file.bytes, &why)) {
      run.settled_files.erase(file.path);
      return Failed(std::move(change), why);
    }
    change.files.push_back(file.path);
  }
  if (!icon.unwritten.empty()) run.icons.Written(icon.name);
  const auto before = keys.find("Icon");
  if (before != keys.end() && before->second != entry.icon && IsOurIcon(before->second)) {
    change.displaced_icons.push_back(before->second);
  }
  return change;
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
  if (!PlanMenuFiles(place, path, files, &why, &run.settled_files)) return false;
  for (const PlannedFile& file : files) {
    if (MayWrite(file)) return false;
    run.settled_files.insert(file.path);
  }
  if (scanned != run.scanned_entries.end()) run.scanned_entries.erase(scanned);
  return true;
}

void RemoveUnusedIcons(const Place& place, std::set<std::string> names, const std::set<std::string>& gone_files,
                       bool dry_run, std::vector<std::string>* removed, std::vector<std::string>* failures) {
  if (names.empty()) return;
  // Every writer's entries count: one that Wine wrote may name our icon too.
  for (const std::string& file : FilesBelow(place.data_home + "/applications", ".desktop")) {
    if (gone_files.count(file) != 0) continue;
    const auto text = ReadRegularFile(file, 1u << 20);
    if (!text) continue;
    const auto keys = ReadDesktopEntryKeys(*text);
    const auto icon = keys.find("Icon");
    if (icon != keys.end()) names.erase(icon->second);
  }
  std::string why;
  const std::vector<int> sizes = IconSizesPresent(place);
  for (const std::string& name : names) {
    for (int size : sizes) {
      const std::string file = IconFile(place, size, name);
      if (!Exists(file)) continue;
      if (dry_run || RemoveFile(file, &why)) {
        removed->push_back(file);
      } else {
        failures->push_back(why);
      }
    }
  }
}

void RemoveEntries(const Place& place, const std::vector<FoundEntry>& entries, bool dry_run,
                   std::vector<std::string>* removed, std::vector<std::string>* failures) {
  if (entries.empty()) return;  // the look at every menu file below is for what they left
  std::string why;
  std::set<std::string> gone_files;
  std::set<std::string> directories;  // named by a removed menu file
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
    bool only_this = true;
    for (const std::string& id : references.desktop_files) only_this = only_this && id == DesktopFileId(entry.path);
    if (!only_this || !remove(menu_file)) continue;
    directories.insert(references.directories.begin(), references.directories.end());
  }

  // What the menu files and entries that stay still name.
  std::set<std::string> named_directories;
  for (const std::string& file : FilesBelow(MenuFilesFolder(place), ".menu")) {
    if (gone_files.count(file) != 0) continue;
    const auto text = ReadRegularFile(file);
    if (!text) continue;
    for (const std::string& name : ReadMenuReferences(*text).directories) named_directories.insert(name);
  }
  for (const std::string& name : directories) {
    const std::string file = DirectoriesFolder(place) + "/" + name;
    if (named_directories.count(name) == 0 && name.find('/') == std::string::npos && Exists(file)) remove(file);
  }
  RemoveUnusedIcons(place, std::move(icons), gone_files, dry_run, removed, failures);
}

}  // namespace tavlek::menu
