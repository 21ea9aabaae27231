// How the native link object reads the target path it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlek::lnk {

// "X:\..." (or "X:/...") with a drive letter X.
bool IsDrivePath(std::u16string_view path);

// What SetPath keeps of the path it is given, as the system object does:
// a pair of double quotes around the whole path goes; in a drive path forward
// slashes become backslashes, empty and "." components go, ".." takes the
// component before it away, and a final backslash stays. Other paths (UNC,
// relative, empty) are kept as given.
std::u16string CanonicalTargetPath(std::u16string_view given);

// The components of a drive path after its "X:\", in order: views into it.
std::vector<std::u16string_view> PathComponents(std::u16string_view drive_path);

}  // namespace tavlek::lnk
