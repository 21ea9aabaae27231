// Windows has no Wine prefixes.
#include "cli/every_prefix.h"

namespace tavlek::cli {

Outcome MenuForEveryPrefix(Session&, const ParsedCommand&) {
  return Outcome::Failed("Wine prefixes are a Linux user's; this build has none", Status::kUsage);
}

}  // namespace tavlek::cli
