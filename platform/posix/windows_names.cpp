/*
 * Checks a path's characters against Windows naming rules, stepping by code page character; an
 * empty path passes.
 */
#include "platform/posix/windows_names.h"

#include <cstring>

#include "platform/posix/code_page.h"

namespace tavlek::platform::posix {

bool IsValidWindowsPath(std::string_view path) {
  for (std::size_t at = 0; at < path.size(); ++at) {
    const auto byte = static_cast<unsigned char>(path[at]);
    // A trail byte can equal '|', so both bytes are skipped together.
    if (IsLeadByte(byte) && at + 1 < path.size()) {
      ++at;
      continue;
    }
    if (byte < 0x20 || std::strchr("\"*<>?|", byte) != nullptr) return false;
    if (byte == ':' && at != 1) return false;
  }
  return true;
}

}  // namespace tavlek::platform::posix
