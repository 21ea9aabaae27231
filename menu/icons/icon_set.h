// The icon of a shortcut as the desktop takes it: one PNG for each size that
// the icon holds, from the richest image of that size.
//
// What it gives is what Wine 8.0's menu builder shows (measured with links
// saved through Wine's shell link object in a fresh prefix): an .ico file's
// images whatever the index; a PE file's group at the index, images that are
// not square among them (winecfg.exe's icon 1 is 194 x 313); and no icon at
// all, never another group's, for an index past the file's groups, a negative
// one that names none, or a file that holds no icon that can be read (not
// one, a folder, a DLL without icons). The host asks for the link's icon
// location, or without one for its target's first icon, and for a location
// whose file is missing asks for nothing else: Wine's entries then have no
// icon either.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tavlek::menu::icons {

// Size (pixels a side of the folder it goes in) to PNG bytes. The file's kind
// is told by its content: an icon directory, or "MZ" for a PE file at
// `index`. Empty when the file holds no icon that can be read.
std::map<int, std::string> IconSetOf(const std::string& file_bytes, std::int32_t index);

}  // namespace tavlek::menu::icons
