// What Windows accepts as a file path, checked before a path meets the Linux
// file system, which would take nearly anything.
#pragma once

#include <string>
#include <string_view>

namespace tavlek::prefix {

// False for a path with a character that no Windows file name may hold:
// control characters, " * < > ? | and a colon anywhere but after the drive
// letter. Under 932 the trail byte of a double-byte character is no
// character of its own.
bool IsValidWindowsPath(std::string_view ansi_path);

// The path as Windows reads it: dots and blanks at the end of the last
// component go ("Notepad.lnk." is "Notepad.lnk"), unless the component is
// nothing but dots ("." and "..").
std::string WithoutTrailingDots(std::string_view ansi_path);

// True when the path ends in a separator: it then names no file.
bool EndsInSeparator(std::string_view ansi_path);

}  // namespace tavlek::prefix
