/*
 * The part of the scratch folder that only does arithmetic on names, resting on windows_root_ and
 * touching no file.
 */
#include "scratch_folder.h"

namespace tavlek::testing {

std::string ScratchFolder::Path(const std::string& name) const {
  return name.empty() ? windows_root_ : windows_root_ + "\\" + name;
}

std::u16string ScratchFolder::WidePath(const std::string& name) const {
  const std::string path = Path(name);
  std::u16string wide(path.size() + 1, u'\0');
  const int written = platform::AnsiToWide(path.c_str(), wide.data(), static_cast<int>(wide.size()));
  // The count includes the terminating zero, so 5 leaves 4 characters; a failure gives an empty
  // string.
  wide.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
  return wide;
}

}  // namespace tavlek::testing
