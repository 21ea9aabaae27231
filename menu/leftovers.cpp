#include "menu/leftovers.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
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

// Whether the file's name is more than `tail` and ends in it.
bool NameEndsWith(const std::string& file, const char* tail) {
  const std::size_t size = std::strlen(tail);
  const std::size_t name = file.size() - file.rfind('/') - 1;
  return name > size && file.compare(file.size() - size, size, tail) == 0;
}

// What the run knows of `file`, read or written by it, whether or not the
// file is still so: enough to keep a file, never to remove one.
const MenuRun::ReadFile* Known(const MenuRun* run, const std::string& file) {
  if (run == nullptr) return nullptr;
  const auto found = run->read_files.find(file);
  return found != run->read_files.end() ? &found->second : nullptr;
}

// What `file` holds now: what the run read of it while it is the settled
// version read, else read now; nullopt for no regular file (and `why` when
// it cannot be read).
std::optional<MenuRun::ReadFile> Now(const MenuRun* run, const std::string& file, std::string* why = nullptr) {
  const MenuRun::ReadFile* known = Known(run, file);
  if (known != nullptr && StillAsRead(file, known->version)) return *known;
  const auto text = ReadRegularFile(file, NameEndsWith(file, ".desktop") ? 1u << 20 : 16u << 20, why);
  if (!text) return std::nullopt;
  return MenuRun::ReadFile::Of(file, *text, {});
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
  std::map<std::string, std::vector<std::string>> icons;  // ours, by name
  for (const std::string& file : icon_files) {
    const std::string name = FileNameOf(file);
    if (IsOurIcon(file)) icons[name.substr(0, name.size() - 4)].push_back(file);
  }
  std::set<std::string> ids;  // of the entries there
  const std::string applications = ApplicationsRoot(place) + "/";
  const std::vector<std::string> entries = FilesBelow(ApplicationsRoot(place), ".desktop");
  for (const std::string& file : entries) {
    std::string id = file.substr(applications.size());
    std::replace(id.begin(), id.end(), '/', '-');
    ids.insert(std::move(id));
    if (const MenuRun::ReadFile* known = Known(run, file); known != nullptr && known->icon) icons.erase(*known->icon);
  }
  // An icon goes only when no entry names it now.
  for (auto entry = entries.begin(); !icons.empty() && entry != entries.end(); ++entry) {
    if (const auto now = Now(run, *entry); now && now->icon) icons.erase(*now->icon);
  }
  for (const auto& [name, files] : icons) {
    for (const std::string& file : files) remove(file);
  }
  // A menu file of ours goes when none of its entries is there, by what it holds now.
  std::set<std::string> named;  // the folder files that the menu files staying name
  const auto uses = [&](const MenuRun::ReadFile& menu) {
    const auto& listed = menu.names.desktop_files;
    return std::any_of(listed.begin(), listed.end(), [&](const std::string& id) { return ids.count(id) != 0; });
  };
  for (const std::string& file : menu_files) {
    if (!NameEndsWith(file, ".menu")) continue;
    const MenuRun::ReadFile* known = Known(run, file);
    std::optional<MenuRun::ReadFile> now;
    if (known == nullptr || (known->ours && !uses(*known))) {
      why.clear();
      now = Now(run, file, &why);
      if (!why.empty()) unread.push_back(why);
      if (!now) continue;
      if (now->ours && !uses(*now)) {
        remove(file);
        continue;
      }
    }
    const MenuReferences& names = now ? now->names : known->names;
    named.insert(names.directories.begin(), names.directories.end());
  }
  failures->insert(failures->end(), unread.begin(), unread.end());
  if (!unread.empty()) return;
  // Folder files of ours that no menu file names now.
  for (const std::string& file : folder_files) {
    if (!NameEndsWith(file, ".directory") || named.count(FileNameOf(file)) != 0) continue;
    const MenuRun::ReadFile* known = Known(run, file);
    if (known != nullptr && !known->ours) continue;
    if (const auto now = Now(run, file); now && now->ours) remove(file);
  }
}

}  // namespace tavlek::menu
