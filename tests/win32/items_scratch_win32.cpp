// Under Wine the folder is a fresh one in the system's temporary folder.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "items_scratch.h"

namespace tavlek::testing {

ScratchFolder::ScratchFolder() {
  char temp[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof temp, temp);
  // A result above MAX_PATH is the size needed, with no usable path in the buffer.
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
  // Shared by all folders of the process, so names differ within it; the process id separates
  // concurrent runs.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = std::string(temp) + "tavlek-items-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(++counter);
    // Creation fails on an existing folder, so success proves it is new.
    if (CreateDirectoryA(candidate.c_str(), /*lpSecurityAttributes=*/nullptr)) {
      path_ = candidate;
      host_root_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no scratch folder");
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports failures without throwing, as a destructor needs.
  std::error_code ignored;
  std::filesystem::remove_all(host_root_, ignored);
}

std::filesystem::path HostPath(const std::string& windows_path) { return windows_path; }

}  // namespace tavlek::testing
