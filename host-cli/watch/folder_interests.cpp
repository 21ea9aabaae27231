/*
 * Turns paths into wishes, each a folder with the entries that matter in it, and keeps the
 * system's watches in step with what several owners wish for. The free functions read the disk to
 * build wishes; the class hands them to the watcher and files the results under the watch's
 * number, the interests in one map and the folder's path in the other. Both maps must gain and
 * lose a watch together. Setting and adding share one routine and differ in the set of watches it
 * starts from. A change is then led back from its watch number to the owners it concerns.
 */
#include "watch/folder_interests.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>

namespace tavlek::cli::watch {
namespace {

// lstat, not stat: a link to a folder is no folder here, which keeps AddTree from following links.
bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A link to a folder counts where the user put it (a place on another disk).
bool LeadsToFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A folder's own path: a watch is never set on a link, which it would not follow.
std::string Resolved(const std::string& folder) {
  char resolved[PATH_MAX];
  // When the path cannot be resolved, for one because the folder has just gone, it is passed on as
  // given.
  return ::realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
}

void AddTree(const std::string& folder, int depth, std::vector<Wish>& wishes) {
  wishes.push_back({folder, {}});
  // The wish is already in the list, so a folder at depth 65 is still watched itself, but nothing
  // below it is.
  if (depth > 64) return;  // deeper than any Start menu; a bind mount's loop ends here
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  // The subfolders are gathered first and visited after closedir, so only one listing is open at a
  // time however deep the tree is.
  std::vector<std::string> folders;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Some file systems leave the type unknown, and only then is an lstat spent on the entry.
    if (entry->d_type == DT_DIR || (entry->d_type == DT_UNKNOWN && IsFolder(folder + "/" + name))) {
      folders.push_back(folder + "/" + name);
    }
  }
  ::closedir(listing);
  for (const std::string& below : folders) AddTree(below, depth + 1, wishes);
}

}  // namespace

std::vector<Wish> WishesOnTheWayTo(const std::string& path, const std::set<std::string>& names,
                                   const std::string& floor) {
  if (LeadsToFolder(path)) return {{Resolved(path), names}};
  std::string below = path;
  // Climbs one name at a time. For /a/b/c with only /a there, /a/b is tried and missed, then /a is
  // found and watched for "b".
  while (below.size() > 1) {
    const std::size_t slash = below.find_last_of('/');
    const std::string above = slash == 0 ? "/" : below.substr(0, slash);
    // `above` is a leading part of `path`, so where `floor` is one too, comparing lengths tells
    // whether the climb has passed it. The floor itself may still be watched.
    if (!floor.empty() && above.size() < floor.size()) return {};
    if (LeadsToFolder(above)) return {{Resolved(above), {below.substr(slash + 1)}}};
    below = above;
  }
  return {};
}

std::vector<std::string> SubfoldersOf(const std::string& folder) {
  std::vector<std::string> folders;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return folders;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    // The entry's own type would say "link" for a link to a folder, so each name is looked up
    // through stat.
    if (name != "." && name != ".." && LeadsToFolder(folder + "/" + name)) folders.push_back(folder + "/" + name);
  }
  ::closedir(listing);
  return folders;
}

std::vector<Wish> WishesOfTree(const std::string& folder) {
  std::vector<Wish> wishes;
  // Only the top is resolved, so a link there is followed while links further down are not.
  if (LeadsToFolder(folder)) AddTree(Resolved(folder), 0, wishes);
  return wishes;
}

WatchTrouble FolderInterests::Want(const std::string& owner, const std::vector<Wish>& wishes, std::set<int>& kept) {
  WatchTrouble trouble;
  for (const Wish& wish : wishes) {
    bool limit = false;
    std::string why;
    const int watch = watcher_.Watch(wish.folder, &limit, &why);
    // One folder that fails does not stop the others. Reaching the limit only sets the flag; other
    // failures are listed with their text.
    if (watch < 0) {
      trouble.limit_reached = trouble.limit_reached || limit;
      if (!limit) trouble.failures.push_back(why);
      continue;
    }
    folders_[watch] = wish.folder;
    std::vector<Interest>& interests = interests_[watch];
    const auto mine = std::find_if(interests.begin(), interests.end(),
                                   [&](const Interest& interest) { return interest.owner == owner; });
    // Two wishes of one owner for one folder: the wider one holds.
    if (mine == interests.end()) {
      interests.push_back({owner, wish.names});
    } else if (kept.count(watch) == 0) {
      // First met in this pass, so the names are from an earlier call and are replaced: {a} wished
      // before and {b} now leaves {b}.
      mine->names = wish.names;
    } else if (mine->names.empty() || wish.names.empty()) {
      // No names means every entry, so the set is emptied; inserting names into an empty set would
      // narrow it instead.
      mine->names.clear();
    } else {
      mine->names.insert(wish.names.begin(), wish.names.end());
    }
    // Marked only after the choice above; marked sooner, a first wish would be merged with the old
    // names.
    kept.insert(watch);
  }
  return trouble;
}

template <typename Pick>
void FolderInterests::Drop(const std::string& owner, Pick which) {
  for (auto at = interests_.begin(); at != interests_.end();) {
    if (which(at->first)) {
      auto& interests = at->second;
      interests.erase(std::remove_if(interests.begin(), interests.end(),
                                     [&](const Interest& interest) { return interest.owner == owner; }),
                      interests.end());
      if (interests.empty()) {
        watcher_.Unwatch(at->first);
        folders_.erase(at->first);
        // erase gives the next position, so the step at the loop's end is skipped.
        at = interests_.erase(at);
        continue;
      }
    }
    ++at;
  }
}

WatchTrouble FolderInterests::Set(const std::string& owner, const std::vector<Wish>& wishes) {
  std::set<int> kept;
  const WatchTrouble trouble = Want(owner, wishes, kept);
  // Dropping comes after wanting, so a folder in both the old and the new wishes is never
  // unwatched in between.
  Drop(owner, [&](int watch) { return kept.count(watch) == 0; });
  return trouble;
}

WatchTrouble FolderInterests::Add(const std::string& owner, const std::vector<Wish>& wishes) {
  // Filled beforehand, this set makes Want merge instead of replace: {a} held and {b} added gives
  // {a, b}.
  std::set<int> kept;
  // A folder the owner watches already keeps the names it had, widened.
  for (const auto& [watch, interests] : interests_) {
    for (const Interest& interest : interests) {
      if (interest.owner == owner) kept.insert(watch);
    }
  }
  return Want(owner, wishes, kept);
}

void FolderInterests::DropBelow(const std::string& owner, const std::string& folder) {
  Drop(owner, [&](int watch) {
    const auto found = folders_.find(watch);
    if (found == folders_.end()) return false;
    const std::string& path = found->second;
    // The slash keeps /m/AB from counting as below /m/A.
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
  });
}

std::string FolderInterests::FolderOf(int watch) const {
  const auto found = folders_.find(watch);
  return found != folders_.end() ? found->second : "";
}

std::vector<std::string> FolderInterests::OwnersOf(const sys::FolderChange& change) const {
  std::vector<std::string> owners;
  const auto found = interests_.find(change.watch);
  if (found == interests_.end()) return owners;
  for (const Interest& interest : found->second) {
    // A change without a name is about the folder itself or the watch, and concerns every owner of
    // it.
    if (change.name.empty() || interest.names.empty() || interest.names.count(change.name) != 0) {
      owners.push_back(interest.owner);
    }
  }
  return owners;
}

void FolderInterests::Forget(int watch) {
  // No Unwatch here, as the watch has already ended. OwnersOf and FolderOf no longer know it
  // afterwards, so they have to be asked first.
  interests_.erase(watch);
  folders_.erase(watch);
}

}  // namespace tavlek::cli::watch
