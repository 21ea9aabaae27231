// Folder and file questions by Windows path, for shortcut tests and for the
// recording host's folder services, answered from the real file system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavlek::testing {

// The file system's own path of a Windows path: natively through the Wine
// prefix in force (prefix/drive_mapping.h), the same path under Wine.
std::filesystem::path HostPath(const std::string& windows_path);

// Creating makes the missing parents too, as a careful host does, and answers
// 1 (created or there already) or 0.
int CreateFolderTree(const std::string& windows_path);
bool IsFolder(const std::string& windows_path);
bool IsFile(const std::string& windows_path);
// The names of the entries of a folder, sorted.
std::vector<std::string> EntryNames(const std::string& windows_path);

}  // namespace tavlek::testing
