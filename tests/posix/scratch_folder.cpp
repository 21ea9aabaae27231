// The scratch folder natively: a temporary Wine prefix of the test's own with
// the folder C:\scratch on its drive C:.
#include "scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "prefix/drive_mapping.h"
#include "scratch_prefix.h"

namespace tavlek::testing {
namespace {

// Sets up a temporary prefix and does file work in its C:\scratch under Windows names. The members
// that touch a file or folder build its Windows path with Path and map it here to a Linux path, so
// the prefix must be in force before any of them is called. A path that does not map becomes one
// that is not expected to exist, so that the operation fails instead of reaching some other file.
std::string HostPath(const std::string& windows_path) {
  return prefix::ToHostPath(windows_path).value_or("/nonexistent");
}

}  // namespace

ScratchFolder::ScratchFolder() : prefix_(std::make_unique<ScratchPrefix>("prefix")) {
  host_root_ = prefix_->prefix();
  // Makes the missing parents as well, drive_c included.
  std::filesystem::create_directories(host_root_ + "/drive_c/scratch");
  windows_root_ = "C:\\scratch";
}

// Destroying the ScratchPrefix needs its full type, which this file includes.
ScratchFolder::~ScratchFolder() = default;

bool ScratchFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(HostPath(Path(name)), std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

std::optional<std::string> ScratchFolder::ReadFile(const std::string& name) const {
  std::ifstream in(HostPath(Path(name)), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchFolder::MakeFolder(const std::string& name) const {
  std::error_code error;
  // False also when the folder is already there; parents are not made.
  return std::filesystem::create_directory(HostPath(Path(name)), error);
}

bool ScratchFolder::MakeReadOnly(const std::string& name) const {
  return ::chmod(HostPath(Path(name)).c_str(), 0444) == 0;
}

bool ScratchFolder::Exists(const std::string& name) const {
  std::error_code error;
  return std::filesystem::exists(HostPath(Path(name)), error);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened gives no names. The order is whatever the file system returns.
  for (const auto& entry : std::filesystem::directory_iterator(HostPath(Path()), error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace tavlek::testing
