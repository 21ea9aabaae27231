// menu sync|remove|list: the desktop menu of the prefix as a whole.
#include <algorithm>

#include "cli/command_families.h"
#include "cli/session.h"
#include "command/command.h"
#include "desktop/desktop_menu.h"

namespace tavlek::cli {
namespace {

const std::vector<const char*> kMenuActions = {"sync", "remove", "list"};

std::optional<std::string> CheckMenuAction(const ParsedCommand& command) {
  const std::string& action = command.arguments[0];
  if (std::find(kMenuActions.begin(), kMenuActions.end(), action) == kMenuActions.end()) {
    return "menu takes sync, remove or list, not " + Quoted(action);
  }
  if (action == "list" && command.Has("dry-run")) return "menu list changes nothing; --dry-run is for sync and remove";
  return std::nullopt;
}

Outcome RunMenu(Session& session, const ParsedCommand& command) {
  std::string error;
  if (!session.Prepare(&error)) return Outcome::Failed(error, Status::kEnvironment);  // a prefix, and ours alone
  const std::string& action = command.arguments[0];
  const bool dry_run = command.Has("dry-run");
  Outcome outcome = action == "sync"     ? MenuSync(session.settings(), dry_run)
                    : action == "remove" ? MenuRemoveAll(session.settings(), dry_run)
                                         : MenuList(session.settings());
  outcome.json.Set("action", action);
  if (action != "list") outcome.json.Set("dry_run", dry_run);
  return outcome;
}

}  // namespace

std::vector<CommandDefinition> MenuCommands() {
  return {{"menu",
           {"ACTION"},
           {{"dry-run", nullptr, "list what would be done, and do nothing"}},
           false,
           "the desktop menu: sync (make, rewrite and clear out entries), remove (every entry of the prefix), list",
           &CheckMenuAction,
           &RunMenu,
           "tavlek --prefix ~/.wine menu sync --dry-run",
           nullptr,
           false,
           kMenuActions}};
}

}  // namespace tavlek::cli
