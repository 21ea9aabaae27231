/*
 * Turns a shortcut's groups and item name into the paths, desktop-file IDs and submenu names that
 * the desktop menu uses, and an entry file's path back into a MenuPath. Apart from reading the
 * environment for the base folders, it is string work and touches no disk. A MenuPath with an
 * empty space follows Wine's layout, built from the joined names; one with a space uses its key,
 * so it has to come from KeyedPath or from an entry file's path. The functions that build paths
 * don't check names, so UnfitMenuPath belongs before them.
 */
#include "menu/layout.h"

#include <cstdint>
#include <cstdlib>

#include "menu/entry_text.h"

namespace tavlek::menu {
namespace {

// An empty variable fails the '/' test as well, since its first character is the terminating null.
std::string BaseDirectory(const char* variable, const std::string& home, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return home + fallback;
}

constexpr const char* kDesktop = ".desktop";

// The separator follows each group but not the item: groups A and B with item C give "A-B-C" for
// "-".
std::string Joined(const MenuPath& path, const char* separator) {
  std::string joined;
  for (const std::string& group : path.groups) joined += group + separator;
  return joined + path.item;
}

}  // namespace

std::string KeyOf(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // The cast keeps a byte above 0x7F from being sign-extended where char is signed, which would
  // change the key of non-ASCII names. The product wraps modulo 2^64, as the hash needs.
  for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  // Sixteen lowercase hex digits, written out: this names every entry and icon of a sync.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  // Digit i holds bits 4i to 4i+3 and goes in from the right, so the key reads highest digit first
  // and keeps its leading zeros.
  for (std::size_t i = 0; i < hex.size(); ++i) hex[hex.size() - 1 - i] = kDigits[(hash >> (4 * i)) & 0xf];
  return hex;
}

MenuPath KeyedPath(std::vector<std::string> groups, std::string item, std::string space, std::string label) {
  MenuPath path{std::move(groups), std::move(item), std::move(space), "", std::move(label)};
  // The line break keeps "A-B" / "C" apart from "A" / "B-C". Space and label are not hashed: equal
  // names in two spaces share a key, and the space in the file name tells them apart.
  path.key = KeyOf(Joined(path, "\n"));  // no name holds a line break (UnfitFileName)
  return path;
}

std::optional<Place> PlaceFromEnvironment(std::string* why) {
  const char* home = std::getenv("HOME");
  const std::string home_text = home != nullptr ? home : "";
  Place place{BaseDirectory("XDG_DATA_HOME", home_text, "/.local/share"),
              BaseDirectory("XDG_CONFIG_HOME", home_text, "/.config")};
  if (place.data_home[0] != '/' || place.config_home[0] != '/') {
    *why = "neither XDG_DATA_HOME and XDG_CONFIG_HOME nor HOME name a folder";
    return std::nullopt;
  }
  return place;
}

std::optional<std::string> UnfitFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return "\"" + name + "\" is no file name";
  if (auto unfit = UnfitText(name)) return unfit;
  if (name.find_first_of("/\t\n\r") != std::string::npos) return "it holds a slash, a tab or a line break";
  return std::nullopt;
}

std::optional<std::string> UnfitMenuPath(const MenuPath& path) {
  for (const std::string& group : path.groups) {
    if (auto unfit = UnfitFileName(group)) return "the group name " + *unfit;
  }
  if (auto unfit = UnfitFileName(path.item)) return "the item name " + *unfit;
  return std::nullopt;
}

std::string EntriesRoot(const Place& place) {
  return WineRoot(place) + "/Programs";
}

std::string WineRoot(const Place& place) {
  return place.data_home + "/applications/wine";
}

// In a space the stop lies one level higher, so the space's own folder can go once it is empty,
// while Wine's Programs folder stays.
std::string EntryFolderStop(const Place& place, const MenuPath& path) {
  return path.space.empty() ? EntriesRoot(place) : WineRoot(place);
}

std::string EntryFile(const Place& place, const MenuPath& path) {
  if (!path.space.empty()) return WineRoot(place) + "/" + path.space + "/" + path.key + kDesktop;
  return EntriesRoot(place) + "/" + Joined(path, "/") + kDesktop;
}

// Has to match EntryFile: the ID is the file's path below "applications" with each slash turned
// into a dash, so Programs/G/a.desktop becomes wine-Programs-G-a.desktop.
std::string DesktopFileId(const MenuPath& path) {
  if (!path.space.empty()) return "wine-" + path.space + "-" + path.key + kDesktop;
  return "wine-Programs-" + Joined(path, "-") + kDesktop;
}

std::string MenuFilesFolder(const Place& place) {
  return place.config_home + "/menus/applications-merged";
}

std::string MenuFile(const Place& place, const MenuPath& path) {
  if (!path.space.empty()) return MenuFilesFolder(place) + "/wine-" + path.space + "-" + path.key + ".menu";
  return MenuFilesFolder(place) + "/wine-Programs-" + Joined(path, "-") + ".menu";
}

std::string DirectoriesFolder(const Place& place) {
  return place.data_home + "/desktop-directories";
}

std::string IconsRoot(const Place& place) {
  return place.data_home + "/icons/hicolor";
}

std::string IconFile(const Place& place, int size, const std::string& icon) {
  const std::string n = std::to_string(size);
  return IconsRoot(place) + "/" + n + "x" + n + "/apps/" + icon + ".png";
}

std::vector<MenuLevel> MenuLevels(const MenuPath& path) {
  std::vector<MenuLevel> levels;
  levels.reserve(2 + path.groups.size());  // asked for every link of a sync
  levels.push_back({"wine-wine", "Wine"});
  // The label decides here, not the space: a keyed path without a label still lands in Wine's
  // Programs menu.
  if (path.label.empty()) {
    levels.push_back({"wine-Programs", "Programs"});
    for (const std::string& group : path.groups) levels.push_back({levels.back().name + "-" + group, group});
    return levels;
  }
  // A space's own menus, each level named by a key of the exact groups above it.
  levels.push_back({"wine-" + path.space, path.label});
  std::string groups;
  for (const std::string& group : path.groups) {
    // The text grows with each level ("A\n", then "A\nB\n"), so groups of one name under different
    // parents get different menu names.
    groups += group + "\n";
    levels.push_back({"wine-" + path.space + "-" + KeyOf(groups), group});
  }
  return levels;
}

// Undoes EntryFile. For a space only the space and key come back, as a hash can't be reversed;
// that is enough for EntryFile, DesktopFileId and MenuFile, but not for MenuLevels.
std::optional<MenuPath> MenuPathOfEntryFile(const Place& place, const std::string& file) {
  const std::string suffix = kDesktop;
  const std::string wine = WineRoot(place) + "/";
  if (file.compare(0, wine.size() + std::string(kSpacePrefix).size(), wine + kSpacePrefix) == 0) {
    const auto slash = file.find('/', wine.size());
    // One slash after the space's name is required and no more, and the length test refuses a file
    // named just ".desktop".
    if (slash == std::string::npos || file.find('/', slash + 1) != std::string::npos ||
        file.size() <= slash + 1 + suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
      return std::nullopt;
    }
    MenuPath path;
    path.space = file.substr(wine.size(), slash - wine.size());
    path.key = file.substr(slash + 1, file.size() - slash - 1 - suffix.size());
    return path;
  }
  const std::string root = EntriesRoot(place) + "/";
  // The length test comes first so that the subtraction below it can't wrap around.
  if (file.size() <= root.size() + suffix.size() || file.compare(0, root.size(), root) != 0 ||
      file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  const std::string relative = file.substr(root.size(), file.size() - root.size() - suffix.size());
  MenuPath path;
  std::size_t start = 0;
  // "A/B/C" gives groups A and B, and what follows the last slash, C, is the item.
  for (std::size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
    path.groups.push_back(relative.substr(start, slash - start));
  }
  path.item = relative.substr(start);
  return path;
}

}  // namespace tavlek::menu
