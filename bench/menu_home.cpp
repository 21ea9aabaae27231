/*
 * Gives a benchmark a home folder of its own, runs programs in it as child processes, and collects
 * or deletes the files they leave. A Home holds only a path, while the folder behind it belongs to
 * a list inside MakeHome. RunTavlek goes through RunIn, and RemoveMenu deletes exactly the folders
 * MenuRoots names.
 */
#include "bench/menu_home.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/scratch_prefix.h"
#include "tests/support/scratch_prefix.h"

extern char** environ;

namespace tavlek::bench {

namespace fs = std::filesystem;

Home MakeHome(const std::string& tag) {
  static std::vector<std::unique_ptr<testing::ScratchPrefix>> homes;
  testing::PrefixLayout layout;
  layout.in_force = false;
  homes.push_back(std::make_unique<testing::ScratchPrefix>("menu-bench-" + tag, layout, "unused-prefix"));
  // An empty root tells the caller that the prefix could not be made.
  return {homes.back()->ok() ? homes.back()->root() : ""};
}

bool RunIn(const Home& home, std::vector<std::string> program_and_arguments) {
  // env changes the variables for the child alone; the last two are emptied so that the caller's
  // values do not reach it.
  std::vector<std::string> words = {
      "env",         "HOME=" + home.root, "XDG_DATA_HOME=" + home.data(), "XDG_CONFIG_HOME=" + home.config(),
      "WINEPREFIX=", "TAVLEK_WINE="};
  words.insert(words.end(), program_and_arguments.begin(), program_and_arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const bool started = ::posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  // A program that env cannot find still counts as started, and shows up here as a non-zero exit.
  // Death by a signal is false too.
  return started && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunTavlek(const Home& home, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TAVLEK_HOST_PROGRAM);
  return RunIn(home, std::move(arguments));
}

std::map<std::string, std::string> FilesBelow(const std::vector<std::string>& roots) {
  std::map<std::string, std::string> files;
  for (const std::string& root : roots) {
    // The iterator would throw on a missing folder.
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files[entry.path().string()] = ReadWholeFile(entry.path().string());
    }
  }
  return files;
}

std::vector<std::string> MenuRoots(const Home& home) {
  return {home.data() + "/applications", home.data() + "/desktop-directories", home.data() + "/icons",
          home.config() + "/menus"};
}

void RemoveMenu(const Home& home) {
  for (const std::string& root : MenuRoots(home)) RemoveTree(root);
}

}  // namespace tavlek::bench
