#include "prefixes/prefix_creation.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host-services/system.h"
#include "prefixes/program_run.h"
#include "prefixes/wine_choice.h"

namespace tavlek::prefixes {
namespace {

// wineboot returns before the wineserver, which lingers a few seconds, has
// saved the registry.
constexpr auto kRegistryWait = std::chrono::seconds(60);

bool Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

std::optional<std::string> MakePrefixWithWine(const std::string& folder, const std::string& wine_option) {
  if (Exists(folder + "/drive_c") || Exists(folder + "/system.reg")) return std::nullopt;
  std::string why;
  const auto wine = WineOfPrefix(wine_option, folder, {}, &why);  // a prefix to be made has no entries
  if (!wine) return why;
  if (!ProgramAtHand(wine->words[0])) {
    // No Wine: the bare folder, with the Programs folder Wine's first boot will use.
    std::error_code failed;
    std::filesystem::create_directories(cli::sys::FirstBootProgramsLinuxPath(), failed);
    if (failed) return "cannot make the Wine prefix " + folder + ": " + failed.message();
    return std::nullopt;
  }

  std::vector<std::string> words = {"env", "WINEPREFIX=" + folder};
  words.insert(words.end(), wine->words.begin(), wine->words.end());
  words.insert(words.end(), {"wineboot", "--init"});
  const int status = RunQuietly(words, &why);  // its chatter is no report of ours
  if (status < 0) return "wineboot: " + why;
  if (status != 0) return "wineboot --init of " + folder + " failed (status " + std::to_string(status) + ")";
  const auto deadline = std::chrono::steady_clock::now() + kRegistryWait;
  while (!Exists(folder + "/user.reg") || !Exists(folder + "/system.reg")) {
    if (std::chrono::steady_clock::now() >= deadline) return "wineboot --init of " + folder + " wrote no registry";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

}  // namespace tavlek::prefixes
