// Windows has no Wine prefixes to make.
#include "prefixes/prefix_creation.h"

namespace tavlek::prefixes {

std::optional<std::string> MakePrefixWithWine(const std::string&, const std::string&) {
  return std::nullopt;
}

}  // namespace tavlek::prefixes
