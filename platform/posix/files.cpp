// File services over a Wine prefix (platform/posix/wine_paths.h).
#include "platform/files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/posix/wine_paths.h"

namespace tavlek::platform {
namespace {
constexpr char kWindowsDirectory[] = "C:\\windows";

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }
}  // namespace

unsigned WindowsDirectory(char* out, unsigned capacity) {
  constexpr unsigned length = sizeof kWindowsDirectory - 1;
  if (capacity < length + 1) return length + 1;
  std::memcpy(out, kWindowsDirectory, length + 1);
  return length;
}

int RemoveFile(const char* path) {
  const auto host = posix::ToHostPath(path);
  if (!host) return 0;
  struct stat info;
  if (::lstat(host->c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 0;
  return ::unlink(host->c_str()) == 0 ? 1 : 0;
}

bool AnyFileMatches(const char* path) {
  const auto host = posix::ToHostPath(path);
  if (!host) return false;
  const auto slash = host->rfind('/');
  const std::string name = host->substr(slash + 1);
  if (!HasWildcard(name)) {
    struct stat info;
    return ::stat(host->c_str(), &info) == 0;
  }
  DIR* listing = ::opendir(host->substr(0, slash).c_str());
  if (listing == nullptr) return false;
  bool matched = false;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (::fnmatch(name.c_str(), entry->d_name, FNM_CASEFOLD) == 0) {
      matched = true;
      break;
    }
  }
  ::closedir(listing);
  return matched;
}

}  // namespace tavlek::platform
