/*
 * Gathers prefixes from the environment, the home folder, the known places, the configuration and
 * the desktop entries into one map keyed by PrefixKey, so a folder reached in several ways gives
 * one FoundPrefix. Finder holds that map and the warnings. DiscoverPrefixes feeds it in that
 * order, and only then settles label and menu, since MenuKept needs the complete found_in. Paths
 * that are named outright may be listed as gone or unreachable, whereas a folder met in a place
 * must hold drive_c and system.reg.
 */
#include "prefixes/discovery.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "prefixes/steam_libraries.h"

namespace tavlek::prefixes {
namespace {

// A folder whose every subfolder that holds drive_c and system.reg is a prefix.
struct Place {
  // Goes into found_in as it stands; MenuKept looks for "wineprefixes" by this text.
  const char* name;
  std::string folder;
  bool menu;               // the default of `menu` for its prefixes
  const char* below = "";  // the prefix's folder inside each subfolder ("pfx" for Steam)
};

// stat follows links, so a link to a folder counts as one.
bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// "/a//" becomes "/a", but "/" stays, since the size test keeps the last character.
std::string WithoutFinalSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// realpath needs the whole path to exist; for one that does not, the spelling itself is the
// answer, less its final slashes.
std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? resolved : WithoutFinalSlashes(path);
}

std::string LastName(const std::string& path) {
  const std::string trimmed = WithoutFinalSlashes(path);
  return trimmed.substr(trimmed.find_last_of('/') + 1);
}

// A folder that cannot be opened counts as empty. Files are listed too; AddFromPlace drops them,
// as nothing can lie below them. readdir promises no order, and the sort makes it repeatable which
// of two links to one prefix comes first and so gives the label.
std::vector<std::string> SubfolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Place> PlacesOf(const Home& home) {
  std::vector<Place> places = {
      {"wineprefixes", home.data_home + "/wineprefixes", true},
      {"bottles", home.data_home + "/bottles/bottles", false},
      {"bottles-flatpak", home.home + "/.var/app/com.usebottles.bottles/data/bottles/bottles", false},
      {"games", home.home + "/Games", false},
      {"heroic", home.home + "/Games/Heroic/Prefixes", false},
      {"playonlinux", home.home + "/.PlayOnLinux/wineprefix", false},
  };
  for (const std::string& library : SteamLibraries(home.home, home.data_home)) {
    // Steam keeps the prefix one level deeper: compatdata/620/pfx, where 620 is the subfolder
    // listed.
    places.push_back({"steam", library + "/steamapps/compatdata", false, "pfx"});
  }
  return places;
}

}  // namespace

std::vector<PlaceFolder> PlaceFolders(const Home& home) {
  std::vector<PlaceFolder> folders;
  for (const Place& place : PlacesOf(home)) folders.push_back({place.folder, place.below});
  return folders;
}

std::string WhyNoPrefix(const std::string& path, const Home& home) {
  if (path.empty() || path[0] != '/') return "it is no absolute path";
  // Looks at the spelling part by part, before realpath would fold "." and ".." away. "/a/../b"
  // gives "a", then "..", and is refused. After the last part, start is size + 1 and the loop
  // ends.
  for (std::size_t start = 1; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    if (part == "." || part == "..") return "it holds \".\" or \"..\"";
    start = slash + 1;
  }
  // Compared after links are resolved, so a link to the home folder is refused as well.
  const std::string resolved = Resolved(path);
  if (resolved == "/") return "it is the root folder";
  if (resolved == Resolved(home.home)) return "it is the home folder";
  return "";
}

std::optional<PrefixState> StateOfFolder(const std::string& path, std::string* why) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) {
      *why = "it is no folder";
      return std::nullopt;
    }
    return IsFolder(path + "/drive_c") ? PrefixState::kPresent : PrefixState::kGone;
  }
  // Only ENOENT means that nothing is there. Other errors, such as a folder that may not be
  // searched, leave the state unknown and are reported.
  if (errno != ENOENT) {
    *why = std::strerror(errno);
    return std::nullopt;
  }
  const std::string folder = WithoutFinalSlashes(path);
  // For "/mnt/disk/p" the parent is "/mnt/disk": there, the prefix is gone; missing, it is
  // unreachable. The lower bound of 1 keeps "/" as the parent of "/p", where the slash is at 0.
  const std::string parent = folder.substr(0, std::max<std::size_t>(folder.find_last_of('/'), 1));
  return IsFolder(parent) ? PrefixState::kGone : PrefixState::kUnreachable;
}

namespace {

// Collects the prefixes of one discovery. The map's key equals each prefix's folder, and found_in
// holds a place once at most.
class Finder {
 public:
  explicit Finder(const Home& home) : home_(home) {}

  // A prefix of a place: there, with drive_c and system.reg.
  void AddFromPlace(const std::string& path, const char* place) {
    // Both are asked for because a place also holds folders that are no prefixes; those are passed
    // over without a warning.
    if (!IsFolder(path + "/drive_c") || !IsRegularFile(path + "/system.reg")) return;
    Add(PrefixKey(path), PrefixState::kPresent, place, DefaultLabel(path));
  }

  // A prefix that a setting or an entry names: listed whether or not it is
  // there, unless what is in its place is no folder.
  const FoundPrefix* AddNamed(const std::string& path, const char* place, const std::string& named_by) {
    // Must come before StateOfFolder, which takes the path as absolute when it cuts off the
    // parent.
    if (const std::string unfit = WhyNoPrefix(path, home_); !unfit.empty()) {
      warnings_.push_back(named_by + " names " + path + ", taken for no Wine prefix: " + unfit);
      return nullptr;
    }
    std::string why;
    const auto state = StateOfFolder(path, &why);
    if (!state) {
      warnings_.push_back(named_by + " names " + path + ", taken for no Wine prefix: " + why);
      return nullptr;
    }
    // The label comes from the path as spelled, not from the resolved key, so a link's own name is
    // what the user sees. The pointer stays good while others are added, as a std::map does not
    // move its elements.
    return Add(PrefixKey(path), *state, place, DefaultLabel(path));
  }

  std::vector<std::string>& warnings() { return warnings_; }
  std::map<std::string, FoundPrefix>& found() { return found_; }

 private:
  FoundPrefix* Add(const std::string& folder, PrefixState state, const char* place, const std::string& label) {
    // The first to add a folder settles its label and state; later ones add only their place.
    // DiscoverPrefixes' order therefore matters.
    auto [at, added] = found_.try_emplace(folder);
    FoundPrefix& prefix = at->second;
    if (added) {
      prefix.folder = folder;
      prefix.label = label;
      prefix.state = state;
    }
    if (std::find(prefix.found_in.begin(), prefix.found_in.end(), place) == prefix.found_in.end()) {
      prefix.found_in.push_back(place);
    }
    return &prefix;
  }

  // Held by reference: the Home must outlive the Finder.
  const Home& home_;
  std::map<std::string, FoundPrefix> found_;
  std::vector<std::string> warnings_;
};

bool FoundIn(const FoundPrefix& prefix, const char* place) {
  return std::find(prefix.found_in.begin(), prefix.found_in.end(), place) != prefix.found_in.end();
}

// The configuration's `menu`, else true for the places of the user's own
// prefixes, false for a manager's or launcher's (which starts them with a
// Wine of its own), and for a prefix only entries name: whether tavlek wrote one.
bool MenuKept(const FoundPrefix& prefix, bool tavlek_wrote_an_entry) {
  // A configured `menu` of false counts too: the first test asks whether it is set, the second
  // star reads it.
  if (prefix.setting != nullptr && prefix.setting->menu) return *prefix.setting->menu;
  for (const char* own : {"config", "WINEPREFIX", "default", "wineprefixes"}) {
    if (FoundIn(prefix, own)) return true;
  }
  // Compares the whole list: {"steam", "entries"} gives false even when tavlek wrote an entry, and
  // only {"entries"} lets written entries decide.
  return prefix.found_in == std::vector<std::string>{"entries"} && tavlek_wrote_an_entry;
}

}  // namespace

std::optional<Home> HomeFromEnvironment(std::string* why) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') {
    *why = "HOME names no folder";
    return std::nullopt;
  }
  Home found{WithoutFinalSlashes(home), "", ""};
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is treated as unset.
  found.data_home = data != nullptr && *data == '/' ? WithoutFinalSlashes(data) : found.home + "/.local/share";
  // Kept as spelled, without a check; AddNamed judges it later and warns if it is unfit.
  if (const char* prefix = std::getenv("WINEPREFIX")) found.wine_prefix = prefix;
  return found;
}

// Tries the whole path, then only its parent, so that a prefix not made yet gets the key it will
// have as a plain folder. With /link leading to /data, a missing /link/new gives /data/new. When
// the parent is missing too, the spelling is the key.
std::string PrefixKey(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  const std::string folder = WithoutFinalSlashes(path);
  const auto slash = folder.find_last_of('/');
  // Without a slash, or directly below "/", there is no parent left to resolve.
  if (slash == std::string::npos || slash == 0) return folder;
  if (::realpath(folder.substr(0, slash).c_str(), resolved) == nullptr) return folder;
  return std::string(resolved) + folder.substr(slash);
}

std::string DefaultLabel(const std::string& folder) {
  const std::string trimmed = WithoutFinalSlashes(folder);
  const std::string name = LastName(trimmed);
  const auto slash = trimmed.find_last_of('/');
  if (name != "pfx" || slash == std::string::npos || slash == 0) return name;
  const std::string app = trimmed.substr(0, slash);
  const auto above = app.find_last_of('/');
  // ".../compatdata/620/pfx" gives "Steam 620"; a "pfx" anywhere else keeps its own name.
  if (above == std::string::npos || LastName(app.substr(0, above)) != "compatdata") return name;
  return "Steam " + LastName(app);
}

// Keys are compared on both sides, so a setting may spell the folder differently. The first match
// wins, as in DiscoverPrefixes. The result points into `configuration`, which must outlive it.
const config::PrefixSetting* SettingOf(const std::string& folder, const config::Configuration& configuration) {
  const std::string key = PrefixKey(folder);
  for (const config::PrefixSetting& setting : configuration.prefixes) {
    if (PrefixKey(setting.path) == key) return &setting;
  }
  return nullptr;
}

std::string LabelOf(const std::string& folder, const config::Configuration& configuration) {
  const config::PrefixSetting* setting = SettingOf(folder, configuration);
  return setting != nullptr && setting->label ? *setting->label : DefaultLabel(folder);
}

const char* StateName(PrefixState state) {
  switch (state) {
    case PrefixState::kGone: return "gone";
    case PrefixState::kUnreachable: return "unreachable";
    case PrefixState::kPresent: break;
  }
  return "present";
}

Discovery DiscoverPrefixes(const Home& home, const config::Configuration& configuration,
                           const std::vector<NamedByEntry>& entries) {
  Finder finder(home);
  if (!home.wine_prefix.empty()) finder.AddNamed(home.wine_prefix, "WINEPREFIX", "WINEPREFIX");
  // Tested first because AddNamed would list a missing ~/.wine as gone, though nobody named it.
  if (IsFolder(home.home + "/.wine")) finder.AddNamed(home.home + "/.wine", "default", "the default prefix");
  for (const Place& place : PlacesOf(home)) {
    for (const std::string& name : SubfolderNames(place.folder)) {
      const std::string folder = place.folder + "/" + name;
      finder.AddFromPlace(*place.below == '\0' ? folder : folder + "/" + place.below, place.name);
    }
  }
  std::map<std::string, const config::PrefixSetting*> settings;
  for (const config::PrefixSetting& setting : configuration.prefixes) {
    const FoundPrefix* prefix = finder.AddNamed(setting.path, "config", setting.where + ": the configuration");
    if (prefix == nullptr) continue;
    // Keyed by the resolved folder, so two spellings of one prefix are caught as configured twice;
    // try_emplace keeps the first.
    if (!settings.try_emplace(prefix->folder, &setting).second) {
      finder.warnings().push_back(setting.where + ": " + setting.path + " is configured twice; the first counts");
    }
  }
  std::map<std::string, bool> named;  // each spelling once, however many entries name it
  // A missing key starts as false, so one entry written by tavlek is enough to make the spelling
  // true.
  for (const NamedByEntry& entry : entries) named[entry.prefix] = named[entry.prefix] || entry.written_here;
  std::map<std::string, bool> written_here;
  for (const auto& [path, tavlek_wrote_one] : named) {
    const FoundPrefix* prefix = finder.AddNamed(path, "entries", "a desktop entry");
    // Joins the spellings again, now by folder: if /a and a link to it are both named, either
    // one's true counts.
    if (prefix != nullptr) written_here[prefix->folder] = written_here[prefix->folder] || tavlek_wrote_one;
  }
  Discovery discovery;
  // The map's order is what sorts the result by folder.
  for (auto& [folder, prefix] : finder.found()) {
    const auto setting = settings.find(folder);
    if (setting != settings.end()) {
      prefix.setting = setting->second;
      if (setting->second->label) prefix.label = *setting->second->label;
    }
    // Must follow the setting above, which MenuKept reads. A folder that no entry names gets false
    // here.
    prefix.menu = MenuKept(prefix, written_here[folder]);
    // Moves the prefix out of the finder; `folder` is the map's key and is not touched.
    discovery.prefixes.push_back(std::move(prefix));
  }
  discovery.warnings = std::move(finder.warnings());
  return discovery;
}

}  // namespace tavlek::prefixes
