// The file work of the desktop menu, on Linux paths. A file is written beside
// its place and renamed over it, so a reader sees the old file or the new
// one, never a part; the folders on the way are made. Failures are results
// with the reason.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavlek::menu {

// A whole regular file of at most `limit` bytes; nullopt for anything else
// (missing, a folder, a link, larger).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit = 16u << 20);
// The same; `missing` says whether nothing at all is at `path` (it or a
// folder on the way is not there).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, bool* missing);

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* why);
// Removes a file or a link itself; a missing one is no failure.
bool RemoveFile(const std::string& path, std::string* why);
// Removes the empty folders from `folder` up to, not including, `stop`.
void RemoveEmptyFoldersUpTo(std::string folder, const std::string& stop);

// The regular files below `root` whose names end in `suffix`, links never
// followed, sorted; none when `root` is missing.
std::vector<std::string> FilesBelow(const std::string& root, const std::string& suffix);

std::string ParentOf(const std::string& path);
std::string FileNameOf(const std::string& path);

}  // namespace tavlek::menu
