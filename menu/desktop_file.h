// The files of a desktop menu in freedesktop's desktop entry format: an
// application entry per shortcut and a folder (Directory) entry per menu,
// written, and any such file read back into its keys.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::menu {

// The key that marks an entry as written by this host, and names its link.
inline constexpr const char* kLinkKey = "X-Tavlek-Link";
// The key that marks a folder (Directory) entry as written by this host.
inline constexpr const char* kFolderKey = "X-Tavlek-Folder";
// The key that records an entry's shared icon (menu/icon_store.h).
inline constexpr const char* kIconKey = "X-Tavlek-Icon";
// Where that icon comes from: its index and Linux path ("0 /x/app.exe").
inline constexpr const char* kIconSourceKey = "X-Tavlek-Icon-Source";
// What the entry was made from: the link file's identity and the rest of its
// input, so that an entry that is current is told without reading the link.
inline constexpr const char* kStampKey = "X-Tavlek-Stamp";

struct ApplicationEntry {
  std::string name;
  std::vector<std::string> exec;  // the arguments, unquoted
  std::string working_directory;  // "" for none
  std::string comment;            // "" for none
  std::string icon;               // an icon name; "" for none
  std::string startup_wm_class;   // "" for none
  std::string link;               // the link's Windows path, for kLinkKey
  std::string icon_record;        // for kIconKey; "" for none
  std::string icon_source;        // for kIconSourceKey; "" for none
  std::string stamp;              // for kStampKey; "" for none
};

// The text of the file; nullopt and `why` when a field cannot be carried
// (UnfitText) or the entry has no name or no Exec.
std::optional<std::string> ApplicationEntryText(const ApplicationEntry& entry, std::string* why);
std::optional<std::string> DirectoryEntryText(const std::string& name, const std::string& icon, std::string* why);

// The keys of the [Desktop Entry] group, values unescaped except Exec, which
// stays as written (SplitExecValue takes it). Localised keys keep their
// brackets. Other groups, comments and blank lines are passed over.
std::map<std::string, std::string> ReadDesktopEntryKeys(std::string_view text);
// One key of that group as ReadDesktopEntryKeys gives it, read no further.
std::optional<std::string> DesktopEntryValue(std::string_view text, std::string_view key);

}  // namespace tavlek::menu
