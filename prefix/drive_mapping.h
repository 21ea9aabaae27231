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

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavlek::prefix {

// Where a prefix keeps Windows, as GetWindowsDirectoryA names it.
inline constexpr char kWindowsDirectory[] = "C:\\windows";

class OpenFolder;  // prefix/folder_names.h

std::string WinePrefix();

// The Linux path of a Windows path; nullopt for a path that names no drive of
// the prefix (another drive letter without a dosdevices entry, UNC, relative).
std::optional<std::string> ToHostPath(std::string_view windows_path);

// A mapped path with what the mapping learned of its last entry on the way,
// so that the caller need not ask the file system again.
struct HostPath {
  enum class Known {
    kNothing,  // nothing was learned
    kEntry,    // the entry exists: `entry` is its lstat
    kMissing,  // no entry of that name in any letter case; its folder exists
  };
  std::string path;
  Known known = Known::kNothing;
  struct stat entry {};
  // The entry's folder, open, when its name table answered for the entry:
  // the folder found at its path by the lookup's own stat.
  std::shared_ptr<const OpenFolder> folder;
};
// `for_save`: the caller is about to create or replace the entry, which is
// most often new: the folder's name table, when there is one, answers before
// any lstat (as it does when the folder's last lookup found nothing).
std::optional<HostPath> MapToHost(std::string_view windows_path, bool for_save = false);

namespace testing {
// The Windows path of a Linux path inside the prefix's drive C:; nullopt for
// a path outside it.
std::optional<std::string> ToWindowsPath(std::string_view host_path);
}  // namespace testing

}  // namespace tavlek::prefix
