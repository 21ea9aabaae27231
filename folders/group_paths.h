// A group's folder path and an item's link path, composed from names.
//
// Group names: empty or "Programs" (any case) is the Programs folder itself; a
// name with a drive (the host's HasDrive) or a leading backslash is a full
// folder path; anything else is below the Programs folder and may nest
// ("Games\Arcade"). The link path is the folder joined with the item name by
// the host, with ".lnk" added unless the item's extension already is "lnk".
#pragma once

namespace tavlek::folders {

inline constexpr int kPathBufferSize = 264;

// Fills both 264-byte buffers. False, with the buffers' contents unspecified,
// when a path would not fit its buffer (it is never shortened), when an item
// name is too long for the host's 132-byte extension buffer, or when a group
// below the Programs folder is asked for and that folder is not usable.
// Group-only operations pass an empty item name.
bool ComposeGroupPaths(const char* group, const char* item, char* folder_path, char* link_path);

// True for the names that mean the Programs folder itself.
bool IsProgramsFolderName(const char* group);

}  // namespace tavlek::folders
