/*
 * Windows paths go to std::filesystem unchanged, with no prefix to map.
 */
#include "items_disk.h"

namespace tavlek::testing {

std::filesystem::path HostPath(const std::string& windows_path) {
  return windows_path;
}

}  // namespace tavlek::testing
