// Natively the folder lives on drive C: of a Wine prefix made for the test.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "items_scratch.h"
#include "platform/posix/wine_paths.h"

namespace tavlek::testing {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlek-items-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so from here on the pattern holds the folder's real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  host_root_ = pattern;
  // Copied before setenv changes the variable. The flag keeps an unset variable apart from one set
  // to an empty text, so the destructor can restore either.
  if (const char* prefix = std::getenv("WINEPREFIX")) {
    had_prefix_ = true;
    saved_prefix_ = prefix;
  }
  ::setenv("WINEPREFIX", pattern.c_str(), /*overwrite=*/1);
  std::filesystem::create_directories(host_root_ / "drive_c" / "scratch");
  path_ = "C:\\scratch";
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(host_root_, ignored);
  if (had_prefix_) {
    ::setenv("WINEPREFIX", saved_prefix_.c_str(), /*overwrite=*/1);
  } else {
    ::unsetenv("WINEPREFIX");
  }
}

std::filesystem::path HostPath(const std::string& windows_path) {
  // A path without a mapping gives an empty path.
  return platform::posix::ToHostPath(windows_path).value_or(std::string());
}

}  // namespace tavlek::testing
