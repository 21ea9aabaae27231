#include "menu/leftovers.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "menu/desktop_file.h"
#include "menu/files.h"
#include "menu/menu_file.h"
#include "menu/menu_store.h"
#include "menu/ownership.h"

namespace tavlek::menu {
namespace {

std::string ApplicationsRoot(const Place& place) {
  return place.data_home + "/applications";
}

// What the entries there are now name: their desktop-file IDs and icons.
struct EntriesPresent {
  std::set<std::string> ids;
  std::set<std::string> icons;
};

// What the run read of `file`, while the file is still as read.
const MenuRun::ReadFile* ReadBefore(const MenuRun* run, const std::string& file) {
  if (run == nullptr) return nullptr;
  const auto found = run->read_files.find(file);
  return found != run->read_files.end() && StillAsRead(file, found->second.version) ? &found->second : nullptr;
}

EntriesPresent ReadEntriesPresent(const Place& place, const MenuRun* run) {
  EntriesPresent present;
  const std::string root = ApplicationsRoot(place) + "/";
  for (const std::string& file : FilesBelow(ApplicationsRoot(place), ".desktop")) {
    std::string id = file.substr(root.size());
    std::replace(id.begin(), id.end(), '/', '-');
    present.ids.insert(id);
    if (const MenuRun::ReadFile* read = ReadBefore(run, file)) {
      if (read->icon) present.icons.insert(*read->icon);
      continue;
    }
    const auto text = ReadRegularFile(file, 1u << 20);
    if (!text) continue;
    if (auto icon = DesktopEntryValue(*text, "Icon")) present.icons.insert(std::move(*icon));
  }
  return present;
}

// Whether the file's name is more than `tail` and ends in it.
bool NameEndsWith(const std::string& file, const char* tail) {
  const std::size_t size = std::strlen(tail);
  const std::size_t name = file.size() - file.rfind('/') - 1;
  return name > size && file.compare(file.size() - size, size, tail) == 0;
}

bool IsOurIcon(const std::string& file) {
  const std::string name = FileNameOf(file);
  return name.compare(0, std::string(kIconPrefix).size(), kIconPrefix) == 0 && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".png") == 0;
}

}  // namespace

void RemoveLeftovers(const Place& place, bool dry_run, std::vector<std::string>* removed,
                     std::vector<std::string>* failures, const MenuRun* run) {
  std::string why;
  const auto remove = [&](const std::string& file) {
    if (dry_run || RemoveFile(file, &why)) {
      removed->push_back(file);
    } else {
      failures->push_back(why);
    }
  };
  // Each folder is listed once. Temporaries first: a writer that is gone
  // renamed nothing after them.
  std::vector<std::string> unread;  // a menu file that cannot be read may name any folder file
  std::vector<std::string> wine_files = FilesBelow(WineRoot(place), "");
  std::vector<std::string> menu_files = FilesBelow(MenuFilesFolder(place), "", &unread);
  std::vector<std::string> folder_files = FilesBelow(DirectoriesFolder(place), "");
  std::vector<std::string> icon_files = FilesBelow(IconsRoot(place), "");
  for (const std::vector<std::string>* files : {&wine_files, &menu_files, &folder_files, &icon_files}) {
    for (const std::string& file : *files) {
      if (!IsTemporaryName(FileNameOf(file)) || !WriterIsGone(file)) continue;
      remove(file);
      if (!dry_run && files == &wine_files) {
        const std::string programs = EntriesRoot(place);
        RemoveEmptyFoldersUpTo(ParentOf(file),
                               file.compare(0, programs.size() + 1, programs + "/") == 0 ? programs : WineRoot(place));
      }
    }
  }
  // Each kind is listed before what names it is read: a writer puts a folder
  // file in before its menu file, and an entry before its menu file, so one
  // whose namer is missing after is left over. Icons: before the entries.
  std::vector<std::string> icons;
  for (const std::string& file : icon_files) {
    if (IsOurIcon(file)) icons.push_back(file);
  }
  std::vector<std::string> folders;  // ours
  for (const std::string& file : folder_files) {
    if (!NameEndsWith(file, ".directory")) continue;
    const MenuRun::ReadFile* read = ReadBefore(run, file);
    if (read != nullptr ? read->ours : IsOurFolderFile(file, ReadRegularFile(file))) folders.push_back(file);
  }
  // Each menu file read once: whether it is ours, and what it names.
  struct MenuFileNames {
    std::string file;
    bool ours = false;
    MenuReferences names;
  };
  std::vector<MenuFileNames> menus;
  for (const std::string& file : menu_files) {
    if (!NameEndsWith(file, ".menu")) continue;
    if (const MenuRun::ReadFile* read = ReadBefore(run, file)) {
      menus.push_back({file, read->ours, read->names});
      continue;
    }
    why.clear();
    const auto text = ReadRegularFile(file, 16u << 20, &why);
    if (!why.empty()) unread.push_back(why);
    if (!text) continue;
    MenuFileNames menu{file, false, ReadMenuReferences(*text)};
    menu.ours = IsOurMenuFile(*text, menu.names);
    menus.push_back(std::move(menu));
  }
  const EntriesPresent present = ReadEntriesPresent(place, run);
  for (const std::string& file : icons) {
    const std::string name = FileNameOf(file);
    if (present.icons.count(name.substr(0, name.size() - 4)) == 0) remove(file);
  }
  std::set<std::string> named;  // the folder files that the menu files staying name
  for (const MenuFileNames& menu : menus) {
    const auto& ids = menu.names.desktop_files;
    const bool used = std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return present.ids.count(id); });
    if (menu.ours && !used) {
      remove(menu.file);
      continue;
    }
    named.insert(menu.names.directories.begin(), menu.names.directories.end());
  }
  failures->insert(failures->end(), unread.begin(), unread.end());
  if (!unread.empty()) return;
  // Folder files of ours that no menu file names now.
  for (const std::string& file : folders) {
    if (named.count(FileNameOf(file)) == 0) remove(file);
  }
}

}  // namespace tavlek::menu
