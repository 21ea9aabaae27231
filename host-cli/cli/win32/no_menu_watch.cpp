// Windows has no Wine prefixes to watch.
#include "cli/menu_watch.h"

namespace tavlek::cli {

Outcome MenuWatch(Session&, const ParsedCommand&) {
  return Outcome::Failed("Wine prefixes are a Linux user's; this build has none", Status::kUsage);
}

Outcome MenuSyncPart(Session& session, const ParsedCommand& command) {
  return MenuWatch(session, command);
}

}  // namespace tavlek::cli
