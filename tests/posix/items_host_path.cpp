#include "items_disk.h"
#include "platform/posix/wine_paths.h"

namespace tavlek::testing {

std::filesystem::path HostPath(const std::string& windows_path) {
  return platform::posix::ToHostPath(windows_path).value_or("/nonexistent");
}

}  // namespace tavlek::testing
