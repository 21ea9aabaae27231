// Windows has no Wine prefixes to list.
#include "cli/prefix_listing.h"

namespace tavlek::cli {

Outcome ListPrefixes(Session&) {
  return Outcome::Failed("Wine prefixes are a Linux user's; this build has none", Status::kUsage);
}

}  // namespace tavlek::cli
