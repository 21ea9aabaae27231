// Whose a desktop entry is. An entry belongs to a Wine prefix when its Exec
// starts the program through env with WINEPREFIX set to that prefix; the link
// it runs is its last argument, a Windows path (as we and Wine write it) or a
// Linux path (as older Wine wrote it, after "start /unix").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "menu/menu_file.h"

namespace tavlek::menu {

struct EntryOwner {
  std::string prefix;  // as the entry names it
  std::string link;    // the last argument
  bool link_is_linux_path = false;
  bool written_here = false;  // carries our own key (kLinkKey)
  // The Wine it starts: the words between the settings and the link, without
  // the "start /unix" before a Linux path.
  std::vector<std::string> wine;
};

// nullopt for an entry that names no prefix (not a Wine prefix's entry).
std::optional<EntryOwner> OwnerOfEntry(const std::map<std::string, std::string>& keys);

// Two spellings of one prefix folder: equal once resolved (when they exist)
// and without final slashes.
bool SamePrefix(const std::string& left, const std::string& right);

// A menu file is ours with our mark and an entry inside: one with our name
// that includes no entry is the user's, whatever it says.
bool IsOurMenuFile(const std::string& text);
bool IsOurMenuFile(const std::string& text, const MenuReferences& references);  // what `text` names
// A folder file is ours when it carries kFolderKey, or by its name when it is
// of a space (wine-tavlek-...), where nothing else writes; never when `text`
// is nullopt (no regular file: a link, say).
bool IsOurFolderFile(const std::string& file, const std::optional<std::string>& text);

}  // namespace tavlek::menu
