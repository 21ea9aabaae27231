// A real folder on drive C: for one test, removed with its contents at the
// end. Natively drive C: is that of a throw-away Wine prefix (WINEPREFIX points
// at it while the folder lives, see platform/posix/wine_paths.h); under Wine the
// folder is in the system's temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavlek::testing {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's Windows path, without a final backslash.
  const std::string& path() const { return path_; }
  // The Windows path of `name` inside it.
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
  std::filesystem::path host_root_;  // removed at the end
  std::string saved_prefix_;
  bool had_prefix_ = false;
};

// The file system's own path of a Windows path (the same path under Wine).
std::filesystem::path HostPath(const std::string& windows_path);

// Folder work by Windows path, as a careful host would do it: creating makes
// the missing parents too and answers 1 (created or there already) or 0.
int CreateFolderTree(const std::string& windows_path);
bool IsFolder(const std::string& windows_path);
bool IsFile(const std::string& windows_path);
// The names of the entries of a folder, sorted.
std::vector<std::string> EntryNames(const std::string& windows_path);

}  // namespace tavlek::testing
