// Folder work over whole trees, built on the system's one-level services.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host-services/system.h"

namespace tavlek::cli::folder_tree {

// A folder, or a link to one.
bool IsFolder(const std::string& path);
// False for a missing folder.
bool IsEmptyFolder(const std::string& path);
// Creates the folder and every missing folder above it, in one call. Each
// folder made is appended to `made`, outermost first; `before_making`, when
// given, hears of each one first and may stop the work by answering false.
// A folder that another process makes meanwhile is as good as one made here
// (but not listed). True when the folder is there afterwards.
bool CreateFolders(const std::string& folder, std::vector<std::string>* made,
                   const std::function<bool(const std::string&)>& before_making = nullptr);
// Creates the folder that a look (sys::LookAtFolder) just found missing with
// the folder above it there, where the look found it, as CreateFolders
// would: `before_making` hears of it first, and a folder another process
// makes meanwhile is as good as one made here.
bool CreateFolderWhereLooked(const std::string& folder, const sys::FolderLook& look, std::vector<std::string>* made,
                             const std::function<bool(const std::string&)>& before_making = nullptr);
// Removes the folder with everything in it. Links (symbolic links, junctions)
// are removed themselves and never followed.
bool RemoveTree(const std::string& folder);

// The folders whose names match the last part of `pattern` ("C:\A\*.*"), as
// the system lists them: "." and ".." first below a drive's root, then the
// rest ordered by name (letter case ignored), so both builds agree.
std::optional<std::vector<std::string>> ListFolders(const std::string& pattern);
// Wildcards as the system matches them: "*" any run, "?" one character,
// letter case ignored, and a final ".*" also matching a name without a dot.
bool MatchesWildcard(const std::string& name, const std::string& mask);
// Orders names by their letters with ASCII case folded, then by bytes.
bool NameBefore(const std::string& left, const std::string& right);

}  // namespace tavlek::cli::folder_tree
