// Where the desktop menu keeps its files, and the names of one shortcut's
// files there. The layout is the one Wine uses, so that its entries and ours
// sit in one menu:
//   DATA/applications/wine/Programs/<groups>/<item>.desktop
//   CONFIG/menus/applications-merged/wine-Programs-<groups>-<item>.menu
//   DATA/desktop-directories/wine-wine.directory, wine-Programs.directory,
//     wine-Programs-<group>.directory (one per nested level)
//   DATA/icons/hicolor/<N>x<N>/apps/<icon>.png
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavlek::menu {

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
};

// Why a name cannot be a file name of the menu ("/" or a line break in it,
// "." or "..", empty, unfit text); nullopt when it can.
std::optional<std::string> UnfitFileName(const std::string& name);
std::optional<std::string> UnfitMenuPath(const MenuPath& path);

std::string EntriesRoot(const Place& place);  // DATA/applications/wine/Programs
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

// The path of an entry file below EntriesRoot; nullopt for one outside it or
// not ending in ".desktop".
std::optional<MenuPath> MenuPathOfEntryFile(const Place& place, const std::string& file);

}  // namespace tavlek::menu
