// The menu file that puts one entry into the nested menus of its groups
// (freedesktop menu format, merged into the applications menu), and the
// names such a file refers to, read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu/layout.h"

namespace tavlek::menu {

// The comment that marks a menu file as written by this host.
inline constexpr const char* kMenuFileMark = "<!-- Written by tavlek for one entry. -->\n";

// The XML text, names escaped. The path must be fit (UnfitMenuPath).
std::string MenuFileText(const MenuPath& path);
// The same for the path's MenuLevels, `mark` before its root menu.
std::string MenuFileText(const MenuPath& path, const std::vector<MenuLevel>& levels, std::string_view mark);
// Whether `text` is that text, told without building it.
bool IsMenuFileText(std::string_view text, const MenuPath& path, const std::vector<MenuLevel>& levels,
                    std::string_view mark);

struct MenuReferences {
  std::vector<std::string> desktop_files;  // <Filename>: desktop file ids
  std::vector<std::string> directories;    // <Directory>: .directory file names
};
// What a menu file names, entities resolved; a file that is no menu file
// names nothing.
MenuReferences ReadMenuReferences(std::string_view xml);
// What ReadMenuReferences gives for MenuFileText(path, levels, ...), without
// the text.
MenuReferences MenuFileReferences(const MenuPath& path, const std::vector<MenuLevel>& levels);

}  // namespace tavlek::menu
