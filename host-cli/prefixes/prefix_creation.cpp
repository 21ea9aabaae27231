#include "prefixes/prefix_creation.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "prefix/first_boot.h"
#include "prefixes/wine_choice.h"

extern char** environ;

namespace tavlek::prefixes {
namespace {

// wineboot returns before the wineserver, which lingers a few seconds, has
// saved the registry.
constexpr auto kRegistryWait = std::chrono::seconds(60);

bool Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// Whether `program` names one that can be started: a path, or a name found in PATH.
bool CanStart(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, colon - start);
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = colon + 1;
  }
  return false;
}

}  // namespace

std::optional<std::string> MakePrefixWithWine(const std::string& folder, const std::string& wine_option) {
  if (Exists(folder + "/drive_c") || Exists(folder + "/system.reg")) return std::nullopt;
  std::string why;
  const auto wine = WineOfPrefix(wine_option, folder, {}, &why);  // a prefix to be made has no entries
  if (!wine) return why;
  if (!CanStart(wine->words[0])) {
    // No Wine: the bare folder, with the Programs folder Wine's first boot will use.
    std::error_code failed;
    std::filesystem::create_directories(prefix::FirstBootProgramsLinuxPath(), failed);
    if (failed) return "cannot make the Wine prefix " + folder + ": " + failed.message();
    return std::nullopt;
  }

  std::vector<std::string> words = {"env", "WINEPREFIX=" + folder};
  words.insert(words.end(), wine->words.begin(), wine->words.end());
  words.insert(words.end(), {"wineboot", "--init"});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);  // its chatter is no report of ours
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, "env", &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return "wineboot did not start: " + std::string(std::strerror(spawned));
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "wineboot: " + std::string(std::strerror(errno));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "wineboot --init of " + folder + " failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  const auto deadline = std::chrono::steady_clock::now() + kRegistryWait;
  while (!Exists(folder + "/user.reg") || !Exists(folder + "/system.reg")) {
    if (std::chrono::steady_clock::now() >= deadline) return "wineboot --init of " + folder + " wrote no registry";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

}  // namespace tavlek::prefixes
