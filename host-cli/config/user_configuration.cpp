/*
 * Keeps one configuration for the whole process: LoadUserConfiguration fills it and
 * UserConfiguration hands it out.
 */
#include "config/user_configuration.h"

#include <cstdlib>

#include "config/command_words.h"

namespace tavlek::config {
namespace {

// Made on first use; the reference lets LoadUserConfiguration assign to it.
std::optional<Configuration>& Loaded() {
  static std::optional<Configuration> loaded;
  return loaded;
}

}  // namespace

bool CommandReadsConfiguration(const std::string& command, bool menu) {
  return menu || command == "menu" || command == "prefixes" || command == "__menu-sync-part";
}

std::optional<std::string> LoadUserConfiguration() {
  // Only a success is kept: after a refusal the next call reads the file again.
  if (Loaded()) return std::nullopt;
  std::string why;
  auto read = ReadConfiguration(ConfigurationFile(), &why);
  if (!read) return "the configuration is refused, and nothing was done: " + why;
  Loaded() = std::move(read);
  return std::nullopt;
}

// The words themselves are dropped, as only the reason matters here; an empty option or variable
// counts as not given.
std::optional<std::string> WineCommandProblem(const std::string& option) {
  std::string why;
  if (!option.empty() && !SplitCommandWords(option, &why)) return "--wine " + option + ": " + why;
  const char* environment = std::getenv("TAVLEK_WINE");
  if (environment != nullptr && *environment != '\0' && !SplitCommandWords(environment, &why)) {
    return std::string("TAVLEK_WINE=") + environment + ": " + why;
  }
  return std::nullopt;
}

// A reference taken before the load stays on the empty configuration, so ask again afterwards.
const Configuration& UserConfiguration() {
  static const Configuration empty;
  return Loaded() ? *Loaded() : empty;
}

}  // namespace tavlek::config
