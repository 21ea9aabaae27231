// create-group, delete-group, groups and show.
#include "cli/command_families.h"
#include "cli/link_paths.h"
#include "cli/log_intents.h"
#include "cli/refusal_reason.h"
#include "cli/reporting.h"
#include "cli/session.h"
#include "command/command.h"
#include "desktop/desktop_menu.h"
#include "desktop/folder_window.h"
#include "host-services/folder_tree.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

constexpr int kLongestWalk = 100000;  // a walk that never ends is the library's fault, not a hang

// The library's show types for a group's window.
const std::vector<NamedNumber>& WindowShows() {
  // Built on first use and kept, so the parser in WindowShow() and the option's entry in
  // GroupCommands() read one list, and a name added here is both accepted and offered.
  static const std::vector<NamedNumber> shows = {
      {"show", 1}, {"maximized", 3}, {"normal", 5}, {"minimized", 6}, {"restore", 9}};
  return shows;
}

// Empty when the text is neither one of the names nor a number. CheckWindowShow() turns that into
// a usage message, and ShowGroupCommand() relies on it having done so.
std::optional<std::int32_t> WindowShow(const std::string& text) {
  return NamedOrNumber(text, WindowShows());
}

// The order is bind, check, record the intent, call the library, record a refusal. A failure at
// any of these steps ends the command before the next one.
Outcome CreateGroupCommand(Session& session, const ParsedCommand& command) {
  if (auto failed = BindOrFail(session)) return *failed;
  const std::string& group = command.arguments[0];
  // Asked ahead of the intent, so a group refused here returns before anything about it is
  // recorded or the library is called.
  if (std::string why = WhyRefusedBeforehand(session.ProgramsFolder(), command); !why.empty()) {
    return Outcome::Failed("cannot create group " + Quoted(group) + ": " + why);
  }
  // The intent has to be recorded before the folder can exist: if the run is cut off during the
  // library call, the log still names the group that may have been made. When it cannot be
  // recorded, the group is not created.
  if (!IntendGroup(session, group)) return NotBegun(session, "creating group " + Quoted(group));
  const std::int32_t result = session.api().create_group(0, group.c_str(), "");
  if (result == 0) {
    // Answers the intent recorded above, so a reader of the log does not take the group for one
    // that may have been made.
    session.Refused({LogKind::kGroupNotCreated, {group}});
    return LibraryFailure(session, "cannot create group " + Quoted(group), WhyNoGroup(session, group));
  }
  // A nonzero result also covers a group that was there before. The event is what tells the two
  // apart, and it changes the message, not the success.
  const bool created = HasEvent(session.events(), TAVLEK_EVENT_GROUP_CREATED);
  return Succeeded(session, command, result, (created ? "created group " : "group is there: ") + Quoted(group));
}

// Nothing is tested before the call: the library decides, and the reasons below are worked out
// once it has returned 0.
Outcome DeleteGroupCommand(Session& session, const ParsedCommand& command) {
  if (auto failed = BindOrFail(session)) return *failed;
  const std::string& group = command.arguments[0];
  const std::int32_t result = session.api().delete_group(0, group.c_str());
  if (result == 0) {
    // An empty name and "Programs" both mean the Programs folder itself. Any other name gets the
    // path length as its possible reason.
    const bool programs = group.empty() || paths::SameName(group, "Programs");
    Outcome failed = LibraryFailure(
        session, "cannot delete group " + Quoted(group),
        programs ? "the Programs folder itself is never deleted" : FolderPathTooLong(session.ProgramsFolder(), group));
    // Added to the finished message, because a name that matches no group is often a misspelling
    // of one that exists.
    failed.message += NearestGroup(session, group);
    return failed;
  }
  Outcome outcome = Succeeded(session, command, result, "deleted group " + Quoted(group));
  // Done after a successful deletion and given the outcome, so what happens to the desktop menu
  // can be reported with it. The folder's path is computed from the name, as the folder itself is
  // gone by now.
  MenuAfterRemoval(session.settings(), GroupFolderPath(session.ProgramsFolder(), group), outcome);
  return outcome;
}

Outcome ListGroups(Session& session, const ParsedCommand& command) {
  if (auto failed = BindOrFail(session)) return *failed;
  // Made before the walk, with a result of 1 and no message: a Programs folder without groups is a
  // success with an empty list, not a failure.
  Outcome outcome = Succeeded(session, command, 1, "");
  json::Value names = json::Value::Array();
  char name[TAVLEK_LISTING_BUFFER] = "";
  int walked = 0;
  // Mode 1 starts the walk and 0 continues it. With two groups the calls use modes 1, 0 and 0, and
  // the third ends the loop by returning something other than 1. The step sets mode to 0 even
  // after a skipped name, so the walk cannot start over.
  for (std::int32_t mode = 1; walked < kLongestWalk && session.api().get_group_names(0, name, mode) == 1; mode = 0) {
    ++walked;
    if (name[0] == '\0') continue;  // an empty walk may hand out one empty name
    outcome.lines.push_back(name);
    names.Add(name);
  }
  outcome.json.Set("groups", std::move(names));
  return outcome;
}

Outcome ShowGroupCommand(Session& session, const ParsedCommand& command) {
  if (auto failed = BindOrFail(session)) return *failed;
  const std::string& group = command.arguments[0];
  // The dereference needs CheckWindowShow() to have accepted the text first. Without the option,
  // "normal" gives 5.
  const std::int32_t show = *WindowShow(command.Option("window", "normal"));
  const std::int32_t result = session.api().show(0, group.c_str(), show);
  if (result == 0) {
    const std::string folder = GroupFolderPath(session.ProgramsFolder(), group);
    const std::string what = "cannot show group " + Quoted(group);
    // The causes are tried from the plainest on: a folder that is not there, a path that is too
    // long, and, when neither applies, no folder window to show it in.
    if (!folder_tree::IsFolder(folder)) {
      return LibraryFailure(session, what, folder + " does not exist" + NearestGroup(session, group));
    }
    if (std::string why = FolderPathTooLong(session.ProgramsFolder(), group); !why.empty()) {
      return LibraryFailure(session, what, why);
    }
    return LibraryFailure(session, what, WhyNoFolderWindow());
  }
  return Succeeded(session, command, result, "showed group " + Quoted(group));
}

// Returns nothing when the option is fine, and otherwise the message for the user.
std::optional<std::string> CheckWindowShow(const ParsedCommand& command) {
  // A missing option passes, since ShowGroupCommand() then uses its own default.
  if (!command.Has("window") || WindowShow(command.Option("window"))) return std::nullopt;
  return "--window takes show, maximized, normal, minimized, restore or a number, not " +
         Quoted(command.Option("window"));
}

}  // namespace

std::vector<CommandDefinition> GroupCommands() {
  return {
      {"create-group",
       {"GROUP"},
       {},
       true,
       "create a group's folder (nested names make every level)",
       &NothingToCheck,
       &CreateGroupCommand,
       "tavlek create-group 'Acme Studio\\Tools'"},
      {"delete-group",
       {"GROUP"},
       {},
       true,
       "delete a group with its shortcuts (see the deletion policy)",
       &NothingToCheck,
       &DeleteGroupCommand,
       "tavlek delete-group 'Acme Studio'"},
      {"groups",
       {},
       {},
       false,
       "walk the names of the groups in the Programs folder",
       &NothingToCheck,
       &ListGroups,
       "tavlek --prefix ~/.wine groups"},
      {"show",
       {"GROUP"},
       {{"window", "HOW", "show, maximized, normal (the default), minimized, restore, or a number", 0,
         NamesOf(WindowShows())}},
       true,
       "bring a group's folder window up",
       &CheckWindowShow,
       &ShowGroupCommand,
       "tavlek show 'Acme Studio' --window maximized"},
  };
}

}  // namespace tavlek::cli
