// Windows keeps no Wine prefixes: there is nothing for the file to configure.
#include "config/user_configuration.h"

namespace tavlek::config {

bool CommandReadsConfiguration(const std::string&, bool) {
  return false;
}

std::optional<std::string> LoadUserConfiguration() {
  return std::nullopt;
}

std::optional<std::string> WineCommandProblem(const std::string&) {
  return std::nullopt;
}

const Configuration& UserConfiguration() {
  static const Configuration empty;
  return empty;
}

}  // namespace tavlek::config
