// add-item, replace-item and delete-item.
#include "cli/command_families.h"
#include "cli/hotkey_reading.h"
#include "cli/link_paths.h"
#include "cli/log_intents.h"
#include "cli/refusal_reason.h"
#include "cli/reporting.h"
#include "cli/session.h"
#include "command/command.h"
#include "desktop/desktop_menu.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

// Show commands that a shortcut starts its program with.
const std::vector<NamedNumber>& ProgramShows() {
  static const std::vector<NamedNumber> shows = {{"normal", 1}, {"maximized", 3}, {"minimized", 7}};
  return shows;
}

// nullopt for text that is neither a listed name nor a number, which CheckItemOptions turns into
// its message; "minimized" gives 7.
std::optional<std::int32_t> ProgramShow(const std::string& text) {
  return NamedOrNumber(text, ProgramShows());
}

const std::vector<OptionDefinition>& ItemOptions() {
  static const std::vector<OptionDefinition> options = {
      {"workdir", "FOLDER", "the working directory"},
      {"icon", "FILE", "the file that holds the icon"},
      {"icon-index", "N", "the icon's index in that file (0 unless given)"},
      {"hotkey", "TEXT", "a hotkey such as CTRL+ALT+F5"},
      {"show", "HOW", "normal (the default), maximized, minimized, or a number", 0, NamesOf(ProgramShows())},
  };
  return options;
}

// RunCommandLine calls this before it builds a session, so a bad value ends as a usage error with
// nothing begun. An option that was not given is not looked at; FieldsOf supplies its default.
std::optional<std::string> CheckItemOptions(const ParsedCommand& command) {
  if (command.Has("icon-index") && !ParseNumber(command.Option("icon-index"))) {
    return "--icon-index takes a whole number, not " + Quoted(command.Option("icon-index"));
  }
  if (command.Has("show") && !ProgramShow(command.Option("show"))) {
    return "--show takes normal, maximized, minimized or a number, not " + Quoted(command.Option("show"));
  }
  return std::nullopt;
}

// The fields as the library takes them; the hotkey text is upper-cased in place.
struct ItemFields {
  std::string command_line;
  std::string working_directory;
  std::string icon_file;
  std::int32_t icon_index;
  // A copy of its own, since the library writes into the buffer it gets; the warning about a
  // refused hotkey therefore quotes the command's option text instead.
  std::string hotkey;
  std::int32_t show;
};

// The values follow the member order of ItemFields, as they are paired by position. Without
// options the icon index is 0 and show is 1. The value_or fallbacks matter only for text that
// CheckItemOptions refuses.
ItemFields FieldsOf(const ParsedCommand& command, const std::string& command_line) {
  return {command_line,
          command.Option("workdir"),
          command.Option("icon"),
          ParseNumber(command.Option("icon-index", "0")).value_or(0),
          command.Option("hotkey"),
          ProgramShow(command.Option("show", "normal")).value_or(1)};
}

// The library drops a hotkey it refuses without a word; the host says so.
void WarnAboutHotkey(const std::string& hotkey, Outcome& outcome) {
  if (hotkey.empty()) return;
  const HotkeyReading reading = ReadHotkeyText(hotkey);
  if (reading.accepted) return;
  outcome.warnings.push_back("the hotkey " + Quoted(hotkey) +
                             " is refused, so the shortcut has none: " + reading.refusal);
}

// Replacing passes the new item's name here, since it is the new link that could not be made; the
// hotkey and the numbers play no part in the reason.
Outcome ItemFailure(Session& session, const std::string& what, const std::string& group, const std::string& item,
                    const ItemFields& fields) {
  return LibraryFailure(
      session, what,
      WhyNoItem(session, group, item, {fields.command_line, fields.working_directory, fields.icon_file}));
}

// Refusals that can be foreseen come first, then the intents, then the library call. That one call
// can make the group as well, so a later check could leave an empty group behind, and a call
// without its intents could make things that uninstall knows nothing of.
Outcome AddItemCommand(Session& session, const ParsedCommand& command) {
  if (auto failed = BindOrFail(session)) return *failed;
  const std::string& group = command.arguments[0];
  const std::string& item = command.arguments[1];
  ItemFields fields = FieldsOf(command, command.arguments[2]);
  const std::string what = "cannot add item " + Quoted(item) + " to group " + Quoted(group);
  if (std::string why = WhyRefusedBeforehand(session.ProgramsFolder(), command); !why.empty()) {
    return Outcome::Failed(what + ": " + why);  // before its group is made
  }
  // IntendItem writes the group's intent too. False means that the log failed, and the step stops
  // while nothing has been made.
  if (!IntendItem(session, group, item)) return NotBegun(session, "adding item " + Quoted(item));
  const std::int32_t result = session.api().add_item(0, group.c_str(), item.c_str(), fields.command_line.c_str(),
                                                     fields.working_directory.c_str(), fields.icon_file.c_str(),
                                                     fields.icon_index, fields.hotkey.data(), fields.show, 0);
  if (result == 0) {
    session.Refused({LogKind::kItemNotAdded, {group, item}});
    // A refused add may still have made the group on the way. Then the created event has come, the
    // group's intent stands and uninstall can take the group back; without the event that intent
    // is retracted as well.
    if (!HasEvent(session.events(), TAVLEK_EVENT_GROUP_CREATED)) session.Refused({LogKind::kGroupNotCreated, {group}});
    return ItemFailure(session, what, group, item, fields);
  }
  Outcome outcome = Succeeded(session, command, result, "added item " + Quoted(item) + " to group " + Quoted(group));
  if (HasEvent(session.events(), TAVLEK_EVENT_GROUP_CREATED)) outcome.message += " (group created)";
  WarnAboutHotkey(command.Option("hotkey"), outcome);
  // Nothing replaced: the menu has work only when it is kept.
  if (session.settings().menu)
    MenuAfterWrite(session.settings(), ItemLinkPath(session.ProgramsFolder(), group, item), "", outcome);
  return outcome;
}

// Keeps the order of AddItemCommand but deals with two links. When both names give the same path,
// the link is simply rewritten; with Draw and "Draw 2", the old Draw.lnk must be gone at the end,
// or the outcome is a failure.
Outcome ReplaceItemCommand(Session& session, const ParsedCommand& command) {
  if (auto failed = BindOrFail(session)) return *failed;
  const std::string& group = command.arguments[0];
  const std::string& old_item = command.arguments[1];
  const std::string& new_item = command.arguments[2];
  ItemFields fields = FieldsOf(command, command.arguments[3]);
  const std::string what = "cannot replace item " + Quoted(old_item) + " of group " + Quoted(group);
  if (std::string why = WhyRefusedBeforehand(session.ProgramsFolder(), command); !why.empty()) {
    return Outcome::Failed(what + ": " + why);
  }
  if (!IntendReplacement(session, group, old_item, new_item)) {
    return NotBegun(session, "replacing item " + Quoted(old_item));
  }
  // Comes before the call because the item-replaced record carries the new name, so the session
  // has to know it by the time the library's event arrives.
  session.ExpectReplacement(new_item);
  const std::int32_t result =
      session.api().replace_item(0, group.c_str(), old_item.c_str(), new_item.c_str(), fields.command_line.c_str(),
                                 fields.working_directory.c_str(), fields.icon_file.c_str(), fields.icon_index,
                                 fields.hotkey.data(), fields.show, 0);
  if (result == 0) {
    session.Refused({LogKind::kItemNotReplaced, {group, old_item, new_item}});
    const std::string old_link = ItemLinkPath(session.ProgramsFolder(), group, old_item);
    // Tells two reasons apart: with no old link on the disk there was nothing to replace;
    // otherwise the cause is sought in the new item and its fields.
    if (!sys::KindOf(old_link)) {
      return LibraryFailure(session, what, "there is no " + old_link + NearestGroup(session, group));
    }
    return ItemFailure(session, what, group, new_item, fields);
  }
  Outcome outcome = Succeeded(session, command, result,
                              "replaced item " + Quoted(old_item) + " of group " + Quoted(group) +
                                  (old_item != new_item ? " by " + Quoted(new_item) : ""));
  WarnAboutHotkey(command.Option("hotkey"), outcome);
  const std::string old_link = ItemLinkPath(session.ProgramsFolder(), group, old_item);
  const std::string new_link = ItemLinkPath(session.ProgramsFolder(), group, new_item);
  // The library ignores whether the old link went: the host looks, tries
  // once more, and otherwise says so, in the log too (both links are there).
  if (!paths::SameName(old_link, new_link)) {
    // Reached only when the two paths differ, as otherwise this would delete the link just
    // written. A removal that fails makes the whole outcome a failure, although the new link
    // stays.
    if (const auto kind = sys::KindOf(old_link); kind && !sys::RemoveEntry(old_link, *kind)) {
      outcome.status = Status::kFailed;
      outcome.message += "; but its old link " + old_link + " stays: " + sys::LastSystemError();
      if (!session.Intend({LogKind::kOldItemKept, {group, old_item, new_item}})) {
        outcome.message += "; and the install log cannot record it: " + session.LogFailure();
      }
    }
  }
  // Equal paths are passed on as an empty old link, so that the menu step does not take the link
  // just written for one that was replaced.
  MenuAfterWrite(session.settings(), new_link, paths::SameName(old_link, new_link) ? "" : old_link, outcome);
  return outcome;
}

// No intent is written, as a deletion makes nothing that uninstall would have to take back.
Outcome DeleteItemCommand(Session& session, const ParsedCommand& command) {
  if (auto failed = BindOrFail(session)) return *failed;
  const std::string& group = command.arguments[0];
  const std::string& item = command.arguments[1];
  const std::int32_t result = session.api().delete_item(0, group.c_str(), item.c_str(), 0);
  // The link is looked for only after a refusal, to tell an item that is not there from one that
  // could not be deleted.
  if (result == 0) {
    const std::string link = ItemLinkPath(session.ProgramsFolder(), group, item);
    const std::string what = "cannot delete item " + Quoted(item) + " of group " + Quoted(group);
    if (!sys::KindOf(link)) return LibraryFailure(session, what, "there is no " + link + NearestGroup(session, group));
    return LibraryFailure(session, what);
  }
  Outcome outcome = Succeeded(session, command, result, "deleted item " + Quoted(item) + " of group " + Quoted(group));
  MenuAfterRemoval(session.settings(), ItemLinkPath(session.ProgramsFolder(), group, item), outcome);
  return outcome;
}

}  // namespace

// The argument names stand in the order in which the handlers index command.arguments: for
// replace-item, COMMAND-LINE is arguments[3]. A change on one side needs the same change on the
// other. add-item and replace-item share one option table and one check.
std::vector<CommandDefinition> ItemCommands() {
  return {
      {"add-item",
       {"GROUP", "ITEM", "COMMAND-LINE"},
       ItemOptions(),
       true,
       "add a shortcut to a group (the group is created when missing)",
       &CheckItemOptions,
       &AddItemCommand,
       "tavlek add-item 'Acme Studio' Studio '\"C:\\Program Files\\Acme\\studio.exe\" /nosplash' --hotkey CTRL+ALT+S"},
      {"replace-item",
       {"GROUP", "OLD-ITEM", "NEW-ITEM", "COMMAND-LINE"},
       ItemOptions(),
       true,
       "rewrite a shortcut, under a new name if it differs",
       &CheckItemOptions,
       &ReplaceItemCommand,
       "tavlek replace-item 'Acme Studio' Studio 'Acme Studio' 'C:\\Acme\\studio2.exe' --show maximized"},
      {"delete-item",
       {"GROUP", "ITEM"},
       {},
       true,
       "delete a shortcut",
       &NothingToCheck,
       &DeleteItemCommand,
       "tavlek delete-item 'Acme Studio' 'Read Me'"},
  };
}

}  // namespace tavlek::cli
