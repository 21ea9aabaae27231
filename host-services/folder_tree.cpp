/*
 * Creates, removes, lists and matches folders over several levels, putting together sys calls that
 * each deal with one level. Nothing is kept between calls, so another process may change the disk
 * between a look and the act that follows; creation therefore looks again when making a folder
 * fails. ListFolders chooses names with MatchesWildcard and orders them with NameBefore, and
 * MatchesWildcard compares whole characters rather than bytes.
 */
#include "host-services/folder_tree.h"

#include <algorithm>
#include <cctype>

#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli::folder_tree {
namespace {

// Cuts the text where sys::NextCharacterOf says a character ends, so that "?" takes one whole
// character even when it has several bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (const char* at = text.c_str(); *at != '\0';) {
    const char* next = sys::NextCharacterOf(at);
    characters.emplace_back(at, next);
    at = next;
  }
  return characters;
}

// Tells whether the name from `n` on matches the mask from `m` on. For "ab" and "*b", the star
// first takes nothing and "a" fails against "b"; then it takes "a", "b" matches, and both ends are
// reached together.
bool Match(const std::vector<std::string>& name, std::size_t n, const std::vector<std::string>& mask, std::size_t m) {
  if (m == mask.size()) return n == name.size();
  if (mask[m] == "*") {
    // The bound includes name.size(), so a star may also take all that is left, or nothing at the
    // name's end.
    for (std::size_t rest = n; rest <= name.size(); ++rest) {
      if (Match(name, rest, mask, m + 1)) return true;
    }
    return false;
  }
  if (n == name.size()) return false;
  if (mask[m] != "?" && !paths::SameName(name[n], mask[m])) return false;
  return Match(name, n + 1, mask, m + 1);
}

std::string FoldedForOrder(const std::string& name) {
  std::string folded = name;
  // The cast matters: toupper is undefined for a negative char, which bytes above 127 can be.
  for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace

bool IsFolder(const std::string& path) {
  return sys::OpensAsFolder(path);
}

bool IsEmptyFolder(const std::string& path) {
  if (!IsFolder(path)) return false;
  const auto entries = sys::ListFolder(path);
  // A folder that cannot be listed is reported as not empty.
  return entries && entries->empty();
}

bool CreateFolders(const std::string& folder, std::vector<std::string>* made,
                   const std::function<bool(const std::string&)>& before_making) {
  const auto split = paths::Split(folder);
  if (!split) return false;
  // The common case is one look, which also tells a file where the folder
  // should be before anyone hears of a folder to make.
  const std::string whole = paths::Join(*split);
  const auto kind = sys::KindOf(whole);
  if (kind == sys::EntryKind::kFolder) return true;
  if (kind == sys::EntryKind::kLink && sys::OpensAsFolder(whole)) return true;
  if (kind) return false;
  // The deepest folder there: every level above it resolved on the way to
  // it, so is a folder too, and need not be looked at again. Levels below
  // it were each just found to hold nothing, and are made from the top; one
  // that another process makes meanwhile shows when making it fails.
  std::size_t first_missing = 0;
  // For C:\A\B\C with only C:\A there, level 2 finds C:\A\B missing and level 1 opens C:\A, so
  // first_missing is 2 and the loop below makes C:\A\B and then C:\A\B\C. If not even the root
  // opens, first_missing stays 0 and the root is tried too, without a call to before_making or an
  // entry in `made`.
  for (std::size_t level = split->components.size(); level-- > 0;) {
    paths::SplitPath parent{split->drive, {split->components.begin(), split->components.begin() + level}};
    if (sys::OpensAsFolder(paths::Join(parent))) {
      first_missing = level + 1;
      break;
    }
    if (sys::KindOf(paths::Join(parent))) return false;  // a file where a folder should be
  }
  const std::size_t above = first_missing > 0 ? first_missing - 1 : 0;  // each level adds its own name
  paths::SplitPath at{split->drive, {split->components.begin(), split->components.begin() + above}};
  for (std::size_t level = first_missing; level <= split->components.size(); ++level) {
    if (level > 0) at.components.push_back(split->components[level - 1]);
    const std::string path = paths::Join(at);
    if (level > 0 && before_making && !before_making(path)) return false;
    if (!sys::MakeFolder(path)) {
      // Skips the entry in `made`, which lists just the folders this call made; before_making has
      // heard of this one all the same.
      if (sys::OpensAsFolder(path)) continue;  // made by another process just now
      return false;
    }
    if (made != nullptr && level > 0) made->push_back(path);
  }
  return true;
}

bool CreateFolderWhereLooked(const std::string& folder, const sys::FolderLook& look, std::vector<std::string>* made,
                             const std::function<bool(const std::string&)>& before_making) {
  if (before_making && !before_making(folder)) return false;
  // A failed make still counts as success if the folder opens now, but it is then left out of
  // `made`.
  if (!sys::MakeFolderWhereLooked(look)) return sys::OpensAsFolder(folder);
  if (made != nullptr) made->push_back(folder);
  return true;
}

// Goes on after an entry fails, so as much as possible is removed, and false may mean a partly
// emptied folder.
bool RemoveTree(const std::string& folder) {
  const auto entries = sys::ListFolder(folder);
  if (!entries) return false;
  bool all_removed = true;
  for (const sys::Entry& entry : *entries) {
    const std::string path = paths::Child(folder, entry.name);
    // The removal runs before all_removed is combined; written the other way round, the first
    // failure would skip the remaining entries.
    const bool removed = entry.kind == sys::EntryKind::kFolder ? RemoveTree(path) : sys::RemoveEntry(path, entry.kind);
    all_removed = all_removed && removed;
  }
  return all_removed && sys::RemoveEmptyFolder(folder);
}

std::optional<std::vector<std::string>> ListFolders(const std::string& pattern) {
  const auto split = paths::Split(pattern);
  // A bare root has no last part to serve as the mask. nullopt means no listing could be made; an
  // empty vector means nothing matched.
  if (!split || split->components.empty()) return std::nullopt;
  const std::string mask = split->components.back();
  paths::SplitPath parent = *split;
  parent.components.pop_back();
  const auto entries = sys::ListFolder(paths::Join(parent));
  if (!entries) return std::nullopt;

  std::vector<std::string> names;
  for (const sys::Entry& entry : *entries) {
    if (entry.kind == sys::EntryKind::kFolder && MatchesWildcard(entry.name, mask)) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end(), NameBefore);
  if (!parent.components.empty()) {
    // Each match goes in at the front, so "." is put in last and ends up first.
    for (const char* dots : {"..", "."}) {
      if (MatchesWildcard(dots, mask)) names.insert(names.begin(), dots);
    }
  }
  return names;
}

bool MatchesWildcard(const std::string& name, const std::string& mask) {
  const std::vector<std::string> name_characters = Characters(name);
  if (Match(name_characters, 0, Characters(mask), 0)) return true;
  // "Games" fails against "*.*" for want of a dot; with the final ".*" cut off the mask is "*",
  // which matches.
  if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos) {
    return Match(name_characters, 0, Characters(mask.substr(0, mask.size() - 2)), 0);
  }
  return false;
}

bool NameBefore(const std::string& left, const std::string& right) {
  const std::string a = FoldedForOrder(left);
  const std::string b = FoldedForOrder(right);
  // Names that differ in case alone fall back to their bytes, "Games" before "games", so the order
  // does not depend on how the system listed them.
  return a != b ? a < b : left < right;
}

}  // namespace tavlek::cli::folder_tree
