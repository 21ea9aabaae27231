#include "menu/leftovers.h"

#include <algorithm>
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

EntriesPresent ReadEntriesPresent(const Place& place) {
  EntriesPresent present;
  const std::string root = ApplicationsRoot(place) + "/";
  for (const std::string& file : FilesBelow(ApplicationsRoot(place), ".desktop")) {
    std::string id = file.substr(root.size());
    std::replace(id.begin(), id.end(), '/', '-');
    present.ids.insert(id);
    const auto text = ReadRegularFile(file, 1u << 20);
    if (!text) continue;
    if (auto icon = DesktopEntryValue(*text, "Icon")) present.icons.insert(std::move(*icon));
  }
  return present;
}

bool IsOurIcon(const std::string& file) {
  const std::string name = FileNameOf(file);
  return name.compare(0, std::string(kIconPrefix).size(), kIconPrefix) == 0 && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".png") == 0;
}

}  // namespace

void RemoveLeftovers(const Place& place, bool dry_run, std::vector<std::string>* removed,
                     std::vector<std::string>* failures) {
  std::string why;
  const auto remove = [&](const std::string& file) {
    if (dry_run || RemoveFile(file, &why)) {
      removed->push_back(file);
    } else {
      failures->push_back(why);
    }
  };
  // Temporaries first: a writer that is gone renamed nothing after them.
  for (const std::string& root :
       {WineRoot(place), MenuFilesFolder(place), DirectoriesFolder(place), IconsRoot(place)}) {
    for (const std::string& file : FilesBelow(root, "")) {
      if (!IsTemporaryName(FileNameOf(file)) || !WriterIsGone(file)) continue;
      remove(file);
      if (!dry_run && root == WineRoot(place)) {
        const std::string programs = EntriesRoot(place);
        RemoveEmptyFoldersUpTo(ParentOf(file),
                               file.compare(0, programs.size() + 1, programs + "/") == 0 ? programs : root);
      }
    }
  }
  // Each kind is listed before what names it is read: a writer puts a folder
  // file in before its menu file, and an entry before its menu file, so one
  // whose namer is missing after is left over. Icons: before the entries.
  std::vector<std::string> icons;
  for (const std::string& file : FilesBelow(IconsRoot(place), ".png")) {
    if (IsOurIcon(file)) icons.push_back(file);
  }
  std::vector<std::string> folders;  // ours
  for (const std::string& file : FilesBelow(DirectoriesFolder(place), ".directory")) {
    if (IsOurFolderFile(file, ReadRegularFile(file))) folders.push_back(file);
  }
  // Each menu file read once: whether it is ours, and what it names.
  struct MenuFileNames {
    std::string file;
    bool ours = false;
    MenuReferences names;
  };
  std::vector<MenuFileNames> menus;
  std::vector<std::string> unread;  // a menu file that cannot be read may name any folder file
  for (const std::string& file : FilesBelow(MenuFilesFolder(place), ".menu", &unread)) {
    why.clear();
    const auto text = ReadRegularFile(file, 16u << 20, &why);
    if (!why.empty()) unread.push_back(why);
    if (!text) continue;
    MenuFileNames menu{file, false, ReadMenuReferences(*text)};
    menu.ours = IsOurMenuFile(*text, menu.names);
    menus.push_back(std::move(menu));
  }
  const EntriesPresent present = ReadEntriesPresent(place);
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
