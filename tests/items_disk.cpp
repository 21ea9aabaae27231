/*
 * Answers folder and file questions from the real file system, turning each Windows path into a
 * host path first and reporting errors as a plain no or an empty list instead of throwing.
 */
#include "items_disk.h"

#include <algorithm>
#include <system_error>

namespace tavlek::testing {

int CreateFolderTree(const std::string& windows_path) {
  std::error_code error;
  std::filesystem::create_directories(HostPath(windows_path), error);
  // create_directories returns false for a folder that already exists, so the folder itself is
  // checked.
  return !error && IsFolder(windows_path) ? 1 : 0;
}

bool IsFolder(const std::string& windows_path) {
  std::error_code error;
  return std::filesystem::is_directory(HostPath(windows_path), error);
}

bool IsFile(const std::string& windows_path) {
  std::error_code error;
  return std::filesystem::is_regular_file(HostPath(windows_path), error);
}

std::vector<std::string> EntryNames(const std::string& windows_path) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(HostPath(windows_path), error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tavlek::testing
