// The icon of a shortcut as the desktop takes it: one PNG for each square
// size that the icon holds, from the richest image of that size.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tavlek::menu::icons {

// Size (pixels a side) to PNG bytes. The file's kind is told by its content:
// an icon directory, or "MZ" for a PE file at `index`. Empty when the file
// holds no icon that can be read.
std::map<int, std::string> IconSetOf(const std::string& file_bytes, std::int32_t index);

}  // namespace tavlek::menu::icons
