/*
 * Resolves Windows paths through the prefix's drive mapping; a path without a mapping becomes
 * "/nonexistent", not an empty path.
 */
#include "items_disk.h"
#include "prefix/drive_mapping.h"

namespace tavlek::testing {

std::filesystem::path HostPath(const std::string& windows_path) {
  return prefix::ToHostPath(windows_path).value_or("/nonexistent");
}

}  // namespace tavlek::testing
