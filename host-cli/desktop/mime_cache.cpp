#include "desktop/mime_cache.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace tavlek::cli {
namespace {

constexpr const char* kTool = "update-desktop-database";

bool Installed() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, colon - start);
    if (!folder.empty() && ::access((folder + "/" + kTool).c_str(), X_OK) == 0) return true;
    start = colon + 1;
  }
  return false;
}

}  // namespace

std::string RefreshMimeCache(const std::string& applications_folder) {
  if (!Installed()) return "not installed";
  std::string tool = kTool;
  std::string folder = applications_folder;
  std::vector<char*> arguments = {tool.data(), folder.data(), nullptr};
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, kTool, nullptr, nullptr, arguments.data(), environ);
  if (error != 0) return std::string(kTool) + " did not start: " + std::strerror(error);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::string(kTool) + ": " + std::strerror(errno);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string(kTool) + " failed";
  return "refreshed";
}

}  // namespace tavlek::cli
