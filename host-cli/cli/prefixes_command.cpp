// prefixes: the Wine prefixes of this user.
#include "cli/prefix_listing.h"
#include "command/command.h"

namespace tavlek::cli {

// With no words and no options there is nothing to check, and the lambda drops the parsed command:
// ListPrefixes takes what it needs, such as --wine, from the session.
std::vector<CommandDefinition> PrefixesCommands() {
  return {{"prefixes",
           {},
           {},
           false,
           "the Wine prefixes of this user: where each was found, its state, shortcuts, entries and Wine",
           &NothingToCheck,
           [](Session& session, const ParsedCommand&) { return ListPrefixes(session); },
           "tavlek --json prefixes"}};
}

}  // namespace tavlek::cli
