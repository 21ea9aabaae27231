// Where the desktop menu keeps its files, and the names of one shortcut's
// files there. Wine's own layout, so that its entries and ours sit in one
// menu:
//   DATA/applications/wine/Programs/<groups>/<item>.desktop
//   CONFIG/menus/applications-merged/wine-Programs-<groups>-<item>.menu
//   DATA/desktop-directories/wine-wine.directory, wine-Programs.directory,
//     wine-Programs-<group>.directory (one per nested level)
//   DATA/icons/hicolor/<N>x<N>/apps/<icon>.png
// Or a space of its own below Wine's folder, where a file is named by a key
// of the exact names, so that no two shortcuts share a desktop-file ID
// (Wine's joins "A-B/C" and "A/B-C" into one):
//   DATA/applications/wine/<space>/<key>.desktop       (id wine-<space>-<key>.desktop)
//   CONFIG/menus/applications-merged/wine-<space>-<key>.menu
// whose menu is a submenu of Wine's top menu named by the space's label, or,
// without a label, Wine's own Programs menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavlek::menu {

inline constexpr const char* kSpacePrefix = "tavlek-";

struct Place {
  std::string data_home;    // $XDG_DATA_HOME, or ~/.local/share
  std::string config_home;  // $XDG_CONFIG_HOME, or ~/.config
};

// From the environment; a relative or empty variable counts as unset, as
// freedesktop's XDG base directories have it. nullopt without a HOME to fall back on.
std::optional<Place> PlaceFromEnvironment(std::string* why);

// A shortcut's place in the menu: the groups below the Programs folder and
// the item's name (the link's file name without ".lnk"), all UTF-8.
struct MenuPath {
  std::vector<std::string> groups;
  std::string item;
  std::string space;  // "" for Wine's layout
  std::string key;    // in a space: the file's name (KeyedPath); read back, the only name known
  std::string label;  // in a space: the submenu's name; "" for Wine's Programs menu
};

// The path of a shortcut in a space, its key made from the exact names.
MenuPath KeyedPath(std::vector<std::string> groups, std::string item, std::string space, std::string label);
// A key of a text: 16 hex digits, the same for the same text.
std::string KeyOf(const std::string& text);

// Why a name cannot be a file name of the menu ("/" or a line break in it,
// "." or "..", empty, unfit text); nullopt when it can.
std::optional<std::string> UnfitFileName(const std::string& name);
std::optional<std::string> UnfitMenuPath(const MenuPath& path);

std::string EntriesRoot(const Place& place);  // DATA/applications/wine/Programs
std::string WineRoot(const Place& place);     // DATA/applications/wine, where spaces are too
// Where removing an entry stops removing the empty folders it leaves.
std::string EntryFolderStop(const Place& place, const MenuPath& path);
std::string EntryFile(const Place& place, const MenuPath& path);
std::string DesktopFileId(const MenuPath& path);  // wine-Programs-<groups>-<item>.desktop
std::string MenuFilesFolder(const Place& place);  // CONFIG/menus/applications-merged
std::string MenuFile(const Place& place, const MenuPath& path);
std::string DirectoriesFolder(const Place& place);  // DATA/desktop-directories
std::string IconsRoot(const Place& place);          // DATA/icons/hicolor
std::string IconFile(const Place& place, int size, const std::string& icon);

// The nested menus of a path, outermost first: their names (wine-wine,
// wine-Programs, ...) and the names they show (Wine, Programs, groups...).
struct MenuLevel {
  std::string name;
  std::string shown;
};
std::vector<MenuLevel> MenuLevels(const MenuPath& path);

// The path of an entry file below EntriesRoot, or directly in a space's
// folder (a space's name starts with kSpacePrefix); nullopt for one outside
// them or not ending in ".desktop".
std::optional<MenuPath> MenuPathOfEntryFile(const Place& place, const std::string& file);

}  // namespace tavlek::menu
