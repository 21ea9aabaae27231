/*
 * Gives a test its own folder and turns short names into full Windows paths below it. The
 * constructor gets a root from the backend and makes it, aborting the process if either fails, so
 * tests can use the space unchecked. Files and folders go through Path, and WriteFile makes the
 * parent folders first. The destructor hands cleanup to the backend.
 */
#include "host_scratch.h"

#include <cstdlib>

#include "host-services/folder_tree.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli::testing {

ScratchSpace::ScratchSpace() {
  const auto root = sys::MakeScratchSpace();
  if (!root || !folder_tree::CreateFolders(*root, nullptr)) std::abort();
  root_ = *root;
}

ScratchSpace::~ScratchSpace() {
  sys::RemoveScratchSpace();
}

std::string ScratchSpace::Path(const std::string& name) const {
  return name.empty() ? root_ : paths::Child(root_, name);
}

bool ScratchSpace::WriteFile(const std::string& name, const std::string& bytes) const {
  const auto slash = name.rfind('\\');
  if (slash != std::string::npos && !MakeFolder(name.substr(0, slash))) return false;
  return WriteFileAt(Path(name), bytes);
}

bool ScratchSpace::MakeFolder(const std::string& name) const {
  return folder_tree::CreateFolders(Path(name), nullptr);
}

}  // namespace tavlek::cli::testing
