#include "config/user_configuration.h"

namespace tavlek::config {
namespace {

std::optional<Configuration>& Loaded() {
  static std::optional<Configuration> loaded;
  return loaded;
}

}  // namespace

bool CommandReadsConfiguration(const std::string& command, bool menu) {
  return menu || command == "menu" || command == "prefixes";
}

std::optional<std::string> LoadUserConfiguration() {
  if (Loaded()) return std::nullopt;
  std::string why;
  auto read = ReadConfiguration(ConfigurationFile(), &why);
  if (!read) return "the configuration is refused, and nothing was done: " + why;
  Loaded() = std::move(read);
  return std::nullopt;
}

const Configuration& UserConfiguration() {
  static const Configuration empty;
  return Loaded() ? *Loaded() : empty;
}

}  // namespace tavlek::config
