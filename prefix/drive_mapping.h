// How the posix backend sees Windows paths: the way a Wine prefix does.
//
// The prefix is $WINEPREFIX, or ~/.wine when that is unset. A drive letter X
// maps through $WINEPREFIX/dosdevices/x: when that exists, and C: to
// $WINEPREFIX/drive_c otherwise; a path that starts with a backslash is on
// drive C:. Backslashes become slashes, and each component is found without
// regard to letter case, as Windows does: an existing entry is used with its
// own spelling, a missing one keeps the caller's. Names are converted from the
// ANSI code page to UTF-8 (prefix/code_page.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlek::prefix {

// Where a prefix keeps Windows, as GetWindowsDirectoryA names it.
inline constexpr char kWindowsDirectory[] = "C:\\windows";

std::string WinePrefix();

// The Linux path of a Windows path; nullopt for a path that names no drive of
// the prefix (another drive letter without a dosdevices entry, UNC, relative).
std::optional<std::string> ToHostPath(std::string_view windows_path);

// The Windows path of a Linux path inside the prefix's drive C: (for tests and
// tools); nullopt for a path outside it.
std::optional<std::string> ToWindowsPath(std::string_view host_path);

}  // namespace tavlek::prefix
