// Which watched folder matters to whom: a prefix (named by its folder) or
// the places where prefixes appear, and for which of the folder's entries.
// A folder that two of them want is one watch of the system's. A folder
// that is not there is watched through the nearest one above it that is,
// for the name on the way down, so that its coming is seen.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host-services/change_notices.h"

namespace tavlek::cli::watch {

struct Wish {
  std::string folder;           // a Linux path
  std::set<std::string> names;  // the entries that matter; none: every entry
};

// The folder at `path` if it is there, else the nearest folder above it (and
// below `floor`, when given) for the next name on the way down; none when
// nothing below `floor` is there.
std::vector<Wish> WishesOnTheWayTo(const std::string& path, const std::set<std::string>& names,
                                   const std::string& floor = "");
// The folders directly in `folder`, links to folders too (a prefix may be one).
std::vector<std::string> SubfoldersOf(const std::string& folder);
// `folder` and every folder below it, links not followed.
std::vector<Wish> WishesOfTree(const std::string& folder);

struct WatchTrouble {
  bool limit_reached = false;
  std::vector<std::string> failures;  // folders that could not be watched, and why
};

class FolderInterests {
 public:
  explicit FolderInterests(sys::FolderWatcher& watcher) : watcher_(watcher) {}

  // What `owner` watches becomes `wishes`; the folders dropped are unwatched
  // once nobody wants them.
  WatchTrouble Set(const std::string& owner, const std::vector<Wish>& wishes);
  // `wishes` too, the rest of what `owner` watches kept.
  WatchTrouble Add(const std::string& owner, const std::vector<Wish>& wishes);
  // What `owner` watches at or below `folder` is dropped (it moved away).
  void DropBelow(const std::string& owner, const std::string& folder);
  // The owners that a change concerns (none for a folder nobody wants).
  std::vector<std::string> OwnersOf(const sys::FolderChange& change) const;
  // A watch the system ended (its folder is gone).
  void Forget(int watch);
  std::size_t watches() const { return folders_.size(); }
  // The folder of a watch; "" for one not known.
  std::string FolderOf(int watch) const;

 private:
  struct Interest {
    std::string owner;
    std::set<std::string> names;
  };
  // Watches `wishes` for `owner`; the watches it holds now go to `kept`.
  WatchTrouble Want(const std::string& owner, const std::vector<Wish>& wishes, std::set<int>& kept);
  // Drops `owner`'s interest in the watches `which` picks, and the watches nobody wants then.
  template <typename Pick>
  void Drop(const std::string& owner, Pick which);

  sys::FolderWatcher& watcher_;
  std::map<int, std::vector<Interest>> interests_;
  std::map<int, std::string> folders_;
};

}  // namespace tavlek::cli::watch
