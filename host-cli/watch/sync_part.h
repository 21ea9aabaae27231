// What a pass of menu watch hands the sync it runs: the paths below a
// prefix's Programs folder that changed, as one argument of plain ASCII.
// Names are the disk's bytes; any code page takes the argument as it is,
// and the sync gets the bytes back whole.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavlek::cli::watch {

// The hidden command that syncs a part of a prefix's Start menu.
inline constexpr const char* kSyncPartCommand = "__menu-sync-part";

// The paths below a Programs folder that changed in a burst, none below
// another that holds it.
class ChangedPaths {
 public:
  void Add(const std::string& path);
  bool empty() const { return paths_.empty(); }
  void clear() { paths_.clear(); }
  // The paths, a list longer than `most` as their folders (and theirs, until
  // it is short enough); nullopt when that reaches the Programs folder itself.
  std::optional<std::vector<std::string>> AtMost(std::size_t most) const;

 private:
  std::set<std::string> paths_;
};

std::string PartArgument(const std::vector<std::string>& paths);
// nullopt for an argument PartArgument did not make.
std::optional<std::vector<std::string>> PartOfArgument(const std::string& argument);

}  // namespace tavlek::cli::watch
