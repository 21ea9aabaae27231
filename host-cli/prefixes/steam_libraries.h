// Steam's libraries, as its files on disk name them: the default library
// (~/.steam/steam, ~/.local/share/Steam, or Flatpak's) and every other one
// that its steamapps/libraryfolders.vdf lists by "path".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlek::prefixes {

// The "path" values of a libraryfolders.vdf text, escapes undone, in order.
std::vector<std::string> LibraryPathsOfVdf(std::string_view text);

// The library folders that exist, each once (links resolved), the default
// ones first.
std::vector<std::string> SteamLibraries(const std::string& home, const std::string& data_home);

}  // namespace tavlek::prefixes
