// The Wine prefixes of this user, told apart by what is on disk: $WINEPREFIX,
// ~/.wine, every folder directly below the places where Wine's users and
// prefix managers keep them that holds drive_c and system.reg, the prefixes
// the configuration names, and those that desktop entries name by
// "env WINEPREFIX=...". Each is listed once, however many places name it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"

namespace tavlek::prefixes {

// Where prefixes are looked for: the user's folders, from the environment.
struct Home {
  std::string home;         // $HOME
  std::string data_home;    // $XDG_DATA_HOME, or ~/.local/share
  std::string wine_prefix;  // $WINEPREFIX; "" when unset
};
std::optional<Home> HomeFromEnvironment(std::string* why);

// A prefix that a desktop entry names.
struct NamedByEntry {
  std::string prefix;         // as the entry's Exec sets WINEPREFIX
  bool written_here = false;  // tavlek wrote the entry
};

enum class PrefixState {
  kPresent,      // the folder holds drive_c
  kGone,         // the folder that should hold it is there, and it is not (or has no drive_c)
  kUnreachable,  // the folder that should hold it is missing (an unmounted drive, a removed disk)
};
const char* StateName(PrefixState state);

// Why a folder that a setting or an entry names is taken for no prefix (not
// absolute, "." or "..", the root or the home folder); "" when it may be one.
std::string WhyNoPrefix(const std::string& path, const Home& home);
// The state of the prefix that should be at `path`; nullopt and `why` when
// something that is no folder is there, or it cannot be looked at.
std::optional<PrefixState> StateOfFolder(const std::string& path, std::string* why);

// A prefix's folder as it is listed, so that two spellings of one are one:
// absolute, links resolved as far as the path is there, no final slash.
std::string PrefixKey(const std::string& path);

struct FoundPrefix {
  std::string folder;                 // absolute; links resolved when it is there
  std::string label;                  // the folder's own name, "Steam APPID", or the configured one
  std::vector<std::string> found_in;  // the places that name it, in the order of the list above
  PrefixState state = PrefixState::kPresent;
  bool menu = true;                                // whether tavlek keeps its desktop menu
  const config::PrefixSetting* setting = nullptr;  // the configuration's, if it names it
};

struct Discovery {
  std::vector<FoundPrefix> prefixes;  // sorted by folder
  std::vector<std::string> warnings;  // what was refused, and why
};

// A prefix's label: the configured one, else "Steam APPID" for a Steam
// prefix (whose own folder is "pfx"), else its folder's own name.
std::string LabelOf(const std::string& folder, const config::Configuration& configuration);
std::string DefaultLabel(const std::string& folder);
// The configuration's setting of the prefix at `folder`; nullptr for none.
const config::PrefixSetting* SettingOf(const std::string& folder, const config::Configuration& configuration);

// The folders whose subfolders are prefixes (each subfolder's `below` when
// that is not ""): where a new prefix appears.
struct PlaceFolder {
  std::string folder;
  std::string below;
};
std::vector<PlaceFolder> PlaceFolders(const Home& home);

// `configuration` must outlive the result (its settings are pointed to).
Discovery DiscoverPrefixes(const Home& home, const config::Configuration& configuration,
                           const std::vector<NamedByEntry>& entries);

}  // namespace tavlek::prefixes
