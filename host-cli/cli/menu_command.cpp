// menu sync|remove|list: the desktop menu of the prefix as a whole.
#include <algorithm>

#include "cli/command_families.h"
#include "cli/every_prefix.h"
#include "cli/menu_watch.h"
#include "cli/session.h"
#include "command/command.h"
#include "desktop/desktop_menu.h"
#include "desktop/menu_prune.h"

namespace tavlek::cli {
namespace {

// CheckMenuAction refuses any word outside this list, and the menu definition below carries it
// too. An action added here also needs its own branch in RunMenu, whose last case takes whatever
// is left for list.
const std::vector<const char*> kMenuActions = {"sync", "remove", "list", "prune", "watch"};

// Returns the usage message for an action or option that does not fit, or nullopt when the
// combination can run. It reads arguments[0] at once, so the ACTION word must be there by the time
// it is called.
std::optional<std::string> CheckMenuAction(const ParsedCommand& command) {
  const std::string& action = command.arguments[0];
  if (std::find(kMenuActions.begin(), kMenuActions.end(), action) == kMenuActions.end()) {
    return "menu takes sync, remove, list, prune or watch, not " + Quoted(action);
  }
  if (action == "watch" && command.Has("dry-run")) return "menu watch keeps the menu in step; --dry-run is not for it";
  if (action == "list" && command.Has("dry-run")) {
    return "menu list changes nothing; --dry-run is for sync, remove and prune";
  }
  if (action != "prune" && command.Has("unreachable")) return "--unreachable is for menu prune";
  if (action == "prune" && command.Has("all")) return "menu prune looks at every prefix already; --all is not for it";
  return std::nullopt;
}

// Tries the cases that need no single prepared prefix first, then prepares the session for sync,
// remove or list. Each branch puts the action into the JSON report, as the functions called here
// are not relied on for it.
Outcome RunMenu(Session& session, const ParsedCommand& command) {
  if (command.arguments[0] == "prune") {  // of gone prefixes: no prefix to prepare
    Outcome outcome = MenuPrune(command.Has("dry-run"), command.Has("unreachable"));
    outcome.json.Set("action", "prune");
    outcome.json.Set("dry_run", command.Has("dry-run"));
    return outcome;
  }
  if (command.arguments[0] == "watch") {  // locks each prefix for a pass only, never for the whole run
    Outcome outcome = MenuWatch(session, command);
    outcome.json.Set("action", "watch");
    return outcome;
  }
  // Has to come before Prepare: MenuForEveryPrefix starts one run of the program per prefix, and
  // each of those runs comes through here without --all and prepares its own prefix.
  if (command.Has("all")) {
    Outcome outcome = MenuForEveryPrefix(session, command);
    outcome.json.Set("action", command.arguments[0]);
    if (command.arguments[0] != "list") outcome.json.Set("dry_run", command.Has("dry-run"));
    return outcome;
  }
  std::string error;
  if (!session.Prepare(&error)) return Outcome::Failed(error, Status::kEnvironment);  // a prefix, and ours alone
  const std::string& action = command.arguments[0];
  const bool dry_run = command.Has("dry-run");
  // Given CheckMenuAction's list and the branches above, the word is sync, remove or list by now,
  // so the last case needs no test of its own.
  Outcome outcome = action == "sync"     ? MenuSync(session.settings(), dry_run)
                    : action == "remove" ? MenuRemoveAll(session.settings(), dry_run)
                                         : MenuList(session.settings());
  outcome.json.Set("action", action);
  // A list changes nothing, so its report has no dry_run key; readers of the JSON have to allow
  // for its absence.
  if (action != "list") outcome.json.Set("dry_run", dry_run);
  return outcome;
}

}  // namespace

// Defines the user's menu command and the internal one for a pass of menu watch. The second has
// NothingToCheck because MenuSyncPart decodes PATHS itself and answers a bad text with a usage
// failure.
std::vector<CommandDefinition> MenuCommands() {
  return {{"menu",
           {"ACTION"},
           {{"dry-run", nullptr, "list what would be done, and do nothing"},
            {"all", nullptr, "sync, list, remove, watch: every prefix whose menu is kept (tavlek prefixes)"},
            {"unreachable", nullptr, "prune: also the entries of prefixes whose folder's parent is missing"}},
           false,
           "the desktop menu: sync (make, rewrite and clear out entries), remove (every entry of the prefix), list, "
           "prune (every entry of prefixes that are gone), watch (keep them in step until stopped)",
           &CheckMenuAction,
           &RunMenu,
           "tavlek --prefix ~/.wine menu sync --dry-run",
           nullptr,
           false,
           kMenuActions},
          {"__menu-sync-part",
           {"PATHS"},
           {},
           false,
           "menu watch's pass: menu sync of the links at or below the paths that changed in the Programs folder",
           &NothingToCheck,
           &MenuSyncPart,
           "",
           nullptr,
           true}};
}

}  // namespace tavlek::cli
