// What Windows accepts as a file path, checked before a path meets the Linux
// file system, which would take nearly anything.
#pragma once

#include <string>
#include <string_view>

namespace tavlek::prefix {

// False for a path that Windows refuses to make, open or delete a file or
// folder by: a character that no Windows file name may hold (control
// characters 0x01-0x1F, " * < > ? | and a colon anywhere but after the drive
// letter), a component that names a device (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, CONIN$, CONOUT$ in any letter case, alone or before a dot and
// an extension, blanks after it ignored), or a component of three or more
// dots and nothing else (Windows reads it as the folder it is in). Under 932
// the trail byte of a double-byte character is no character of its own.
bool IsValidWindowsPath(std::string_view ansi_path);

// True when the component (no separators) names a device as described above.
bool NamesDevice(std::string_view component);

// The path as Windows reads it: dots and blanks at the end of each component
// go ("Notepad.lnk." is "Notepad.lnk", "Tools .\x" is "Tools\x"), unless the
// component is nothing but dots ("." and "..").
std::string WithoutTrailingDots(std::string_view ansi_path);

// True when the path ends in a separator: it then names no file.
bool EndsInSeparator(std::string_view ansi_path);

}  // namespace tavlek::prefix
