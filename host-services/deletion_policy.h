// Which group deletions the host allows. The library asks before it removes a
// group's folder with everything in it; a setup script must never be able to
// remove the Windows folder or a user's documents that way.
//
// Refused, always: anything that is not strictly below the Programs folder in
// force (after "." and ".." are resolved), a path with a name that the system
// would silently shorten (a final dot or blank), a path that reaches its folder
// through a link, and something that is not a folder.
// Refused unless deletion is forced by the user: a folder that holds anything
// but shortcuts (".lnk" files) and folders of shortcuts, links included.
#pragma once

#include <optional>
#include <string>

namespace tavlek::cli {

struct DeletionRules {
  std::string programs_folder;  // the Programs folder in force; "" refuses everything
  bool force = false;           // lifts the rule on what the folder holds
};

// `group_or_folder`: a group name as the library was given it (relative to the
// Programs folder unless it has a drive or a leading backslash) or a full
// folder path. nullopt when the deletion is allowed, else why it is not.
std::optional<std::string> DeletionRefusal(const std::string& group_or_folder, const DeletionRules& rules);

}  // namespace tavlek::cli
