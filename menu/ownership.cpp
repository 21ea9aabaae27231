#include "menu/ownership.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

#include "menu/desktop_file.h"
#include "menu/entry_text.h"
#include "menu/files.h"
#include "menu/layout.h"
#include "menu/menu_file.h"

namespace tavlek::menu {
namespace {

// realpath follows symlinks but needs an existing path; for any other, only trailing slashes go,
// and "/" itself stays.
std::string Resolved(std::string path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Once a run for each spelling: every entry of a prefix names it.
const std::string& ResolvedOnce(const std::string& path) {
  static std::map<std::string, std::string> resolved;
  auto found = resolved.find(path);
  if (found == resolved.end()) found = resolved.emplace(path, Resolved(path)).first;
  return found->second;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Wine's start program, "start" or a path to start.exe, either slash.
bool IsStartProgram(const std::string& word) {
  const std::string name = LowerCase(word.substr(word.find_last_of("\\/") + 1));
  return name == "start" || name == "start.exe";
}

}  // namespace

std::optional<EntryOwner> OwnerOfEntry(const std::map<std::string, std::string>& keys) {
  const auto exec = keys.find("Exec");
  if (exec == keys.end()) return std::nullopt;
  auto arguments = SplitExecValue(exec->second);
  if (!arguments || arguments->size() < 3 || FileNameOf((*arguments)[0]) != "env") return std::nullopt;
  EntryOwner owner;
  std::size_t i = 1;
  for (; i < arguments->size() && (*arguments)[i].find('=') != std::string::npos; ++i) {
    const std::string& setting = (*arguments)[i];
    if (setting.compare(0, 11, "WINEPREFIX=") == 0) owner.prefix = setting.substr(11);
  }
  if (owner.prefix.empty()) return std::nullopt;
  owner.link = std::move(arguments->back());
  owner.link_is_linux_path = !owner.link.empty() && owner.link[0] == '/';
  auto wine_end = arguments->end() - 1;
  if (owner.link_is_linux_path && wine_end - arguments->begin() >= static_cast<std::ptrdiff_t>(i) + 2 &&
      LowerCase(*(wine_end - 1)) == "/unix" && IsStartProgram(*(wine_end - 2))) {
    wine_end -= 2;
  }
  owner.wine.assign(std::make_move_iterator(arguments->begin() + static_cast<std::ptrdiff_t>(i)),
                    std::make_move_iterator(std::max(wine_end, arguments->begin() + static_cast<std::ptrdiff_t>(i))));
  owner.written_here = keys.count(kLinkKey) != 0;
  return owner;
}

bool SamePrefix(const std::string& left, const std::string& right) {
  return left == right || ResolvedOnce(left) == ResolvedOnce(right);
}

bool IsOurMenuFile(const std::string& text) {
  return text.find(kMenuFileMark) != std::string::npos && !ReadMenuReferences(text).desktop_files.empty();
}

bool IsOurMenuFile(const std::string& text, const MenuReferences& references) {
  return !references.desktop_files.empty() && text.find(kMenuFileMark) != std::string::npos;
}

bool IsOurFolderFile(const std::string& file, const std::optional<std::string>& text) {
  if (!text) return false;  // a link, whatever its name
  const std::string space_level = std::string("wine-") + kSpacePrefix;
  return FileNameOf(file).compare(0, space_level.size(), space_level) == 0 ||
         DesktopEntryValue(*text, kFolderKey).has_value();
}

}  // namespace tavlek::menu
