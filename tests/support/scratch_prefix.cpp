/*
 * Builds the prefix from the temporary root downwards and changes the environment last; the
 * destructor removes the tree, then restores the variable. An empty root_ marks a failed start,
 * and in_force_ records whether WINEPREFIX was touched. That variable belongs to the whole
 * process, so prefixes in force together must end in reverse order.
 */
#include "scratch_prefix.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tavlek::testing {
namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
  return std::remove(path);
}

void MakeFolders(const std::string& path) {
  // Starts at 1 to skip the leading slash; parents that already exist just make mkdir fail
  // harmlessly.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
  ::mkdir(path.c_str(), 0777);
}

}  // namespace

ScratchPrefix::ScratchPrefix(const std::string& tag, PrefixLayout layout, const std::string& subfolder) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/tavlek-" + tag + "-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) return;
  root_ = pattern;
  prefix_ = subfolder.empty() ? root_ : root_ + "/" + subfolder;
  MakeFolders(drive_c());
  if (layout.windows_folder) MakeFolders(drive_c() + "/windows");
  if (layout.programs_folder) MakeFolders(drive_c() + "/windows/Start Menu/Programs");
  if (layout.dosdevices || layout.c_drive_link) MakeFolders(prefix_ + "/dosdevices");
  if (layout.c_drive_link) (void)::symlink("../drive_c", (prefix_ + "/dosdevices/c:").c_str());
  if (layout.in_force) {
    if (const char* previous = std::getenv("WINEPREFIX")) previous_prefix_ = previous;
    ::setenv("WINEPREFIX", prefix_.c_str(), /*overwrite=*/1);
    in_force_ = true;
  }
}

ScratchPrefix::~ScratchPrefix() {
  if (!root_.empty()) RemoveTree(root_);
  if (!in_force_) return;
  if (previous_prefix_) {
    ::setenv("WINEPREFIX", previous_prefix_->c_str(), /*overwrite=*/1);
  } else {
    ::unsetenv("WINEPREFIX");
  }
}

// Depth first, so a folder is empty when its turn comes.
void RemoveTree(const std::string& path) {
  ::nftw(path.c_str(), &RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace tavlek::testing
