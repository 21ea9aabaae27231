// uninstall LOG: takes back what an install log recorded. First the items the
// log added (under the name a later replace gave them), newest first; then,
// deepest first, the groups it created and the folders the host made on the
// way to them (such as a missing Programs folder), each only if it is empty;
// a made folder only if it lies at, below or above the Programs folder in
// force, or on the way to a group made by its full path outside it. A log
// written for another prefix or Programs folder is refused as a whole.
#include <algorithm>

#include "cli/command_families.h"
#include "cli/install_log.h"
#include "cli/link_paths.h"
#include "cli/reporting.h"
#include "cli/session.h"
#include "command/command.h"
#include "desktop/desktop_menu.h"
#include "host-services/folder_tree.h"
#include "host-services/path_text.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

struct LoggedItem {
  std::string group;
  std::string item;
  bool confirmed = false;  // by the library's event, not only by an intent
};

struct Undo {
  std::vector<std::string> prefixes;  // Linux paths, compared as they are
  std::vector<std::string> programs_folders;
  std::vector<LoggedItem> items;     // in the order they were added
  std::vector<std::string> groups;   // in the order they were created
  std::vector<std::string> folders;  // in the order they were made
  std::vector<std::string> confirmed_groups;
};

bool SameItem(const LoggedItem& left, const std::string& group, const std::string& item) {
  return paths::SameName(left.group, group) && paths::SameName(left.item, item);
}

void AddOnce(std::vector<std::string>& list, const std::string& text) {
  if (std::none_of(list.begin(), list.end(), [&](const std::string& known) { return paths::SameName(known, text); })) {
    list.push_back(text);
  }
}

void AddItemOnce(std::vector<LoggedItem>& items, const std::string& group, const std::string& item, bool confirmed) {
  const auto known =
      std::find_if(items.begin(), items.end(), [&](const LoggedItem& logged) { return SameItem(logged, group, item); });
  if (known == items.end()) {
    items.push_back({group, item, confirmed});
  } else {
    known->confirmed = known->confirmed || confirmed;
  }
}

// An intent the library refused made nothing: forgotten unless an event
// confirmed the same item or group before.
void Forget(std::vector<LoggedItem>& items, const std::string& group, const std::string& item) {
  items.erase(
      std::remove_if(items.begin(), items.end(),
                     [&](const LoggedItem& logged) { return !logged.confirmed && SameItem(logged, group, item); }),
      items.end());
}

void ForgetGroup(Undo& undo, const std::string& group) {
  const auto same = [&](const std::string& known) { return paths::SameName(known, group); };
  if (std::any_of(undo.confirmed_groups.begin(), undo.confirmed_groups.end(), same)) return;
  undo.groups.erase(std::remove_if(undo.groups.begin(), undo.groups.end(), same), undo.groups.end());
}

// A logged item now goes by its new name; an entry the intent of the
// replacement added for that name is the same item.
void Rename(std::vector<LoggedItem>& items, std::size_t at, const std::string& new_name) {
  const std::string group = items[at].group;
  items[at].item = new_name;
  items[at].confirmed = true;
  for (std::size_t i = items.size(); i-- > 0;) {
    if (i != at && SameItem(items[i], group, new_name)) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// What the records say this host made: what a confirmation names, and what
// an intent names that was missing before it (a host killed between the
// change and its confirmation leaves only the intent).
Undo UndoOf(const std::vector<LogRecord>& records) {
  Undo undo;
  for (const LogRecord& record : records) {
    const std::vector<std::string>& f = record.fields;
    const bool was_missing = f.back() == kWasMissing;
    const auto known = std::find_if(undo.items.begin(), undo.items.end(),
                                    [&](const LoggedItem& item) { return f.size() > 1 && SameItem(item, f[0], f[1]); });
    const bool is_known = known != undo.items.end();
    const auto at = static_cast<std::size_t>(known - undo.items.begin());
    switch (record.kind) {
      case LogKind::kPrefix:
        if (std::find(undo.prefixes.begin(), undo.prefixes.end(), f[0]) == undo.prefixes.end()) {
          undo.prefixes.push_back(f[0]);
        }
        break;
      case LogKind::kProgramsFolder: AddOnce(undo.programs_folders, f[0]); break;
      case LogKind::kMakingFolder:
      case LogKind::kFolderMade: AddOnce(undo.folders, f[0]); break;
      case LogKind::kCreatingGroup:
        if (was_missing) AddOnce(undo.groups, f[0]);
        break;
      case LogKind::kGroupCreated:
        AddOnce(undo.groups, f[0]);
        AddOnce(undo.confirmed_groups, f[0]);
        break;
      case LogKind::kAddingItem:
        if (was_missing) AddItemOnce(undo.items, f[0], f[1], false);
        break;
      case LogKind::kItemAdded: AddItemOnce(undo.items, f[0], f[1], true); break;
      case LogKind::kReplacingItem:
        if (is_known && was_missing) AddItemOnce(undo.items, f[0], f[2], false);
        break;
      case LogKind::kItemReplaced:
        if (is_known && !f[2].empty()) Rename(undo.items, at, f[2]);
        break;
      case LogKind::kGroupNotCreated: ForgetGroup(undo, f[0]); break;
      case LogKind::kItemNotAdded: Forget(undo.items, f[0], f[1]); break;
      case LogKind::kOldItemKept: {
        // Ours under its new name: the old name that stayed is ours too.
        const bool renamed_ours = std::any_of(undo.items.begin(), undo.items.end(),
                                              [&](const LoggedItem& item) { return SameItem(item, f[0], f[2]); });
        if (renamed_ours) AddItemOnce(undo.items, f[0], f[1], true);
        break;
      }
      case LogKind::kItemNotReplaced:
        if (!SameItem({f[0], f[1]}, f[0], f[2])) Forget(undo.items, f[0], f[2]);
        break;
    }
  }
  return undo;
}

bool IsNear(const std::string& folder, const std::string& programs) {
  const auto path = paths::Split(folder);
  const auto start_menu = paths::Split(programs);
  return path && start_menu && (paths::IsAtOrBelow(*path, *start_menu) || paths::IsAtOrBelow(*start_menu, *path));
}

bool IsAtOrAbove(const std::string& folder, const std::string& below) {
  const auto path = paths::Split(folder);
  const auto lower = paths::Split(below);
  return path && lower && paths::IsAtOrBelow(*lower, *path);
}

bool IsFullPath(const std::string& group) {
  return text::HasDrive(group.c_str()) != 0 || group.rfind('\\', 0) == 0;
}

// A group made by its full path outside the Programs folder: the library's
// deletion policy rightly refuses it, so uninstall removes it itself, and
// only when it is empty.
bool IsOutside(const std::string& group, const std::string& programs) {
  const auto folder = paths::Split(paths::WithoutTrailingBackslash(GroupFolderPath(programs, group)));
  const auto start_menu = paths::Split(programs);
  return IsFullPath(group) && folder && start_menu && !paths::IsStrictlyBelow(*folder, *start_menu);
}

struct FolderToRemove {
  std::string path;
  std::optional<std::string> group;  // the group's name, for a folder that the library made as a group
};

std::size_t Depth(const std::string& path) {
  const auto split = paths::Split(path);
  return split ? split->components.size() : 0;
}

void AddFolder(std::vector<FolderToRemove>& folders, FolderToRemove folder) {
  for (const FolderToRemove& known : folders) {
    if (paths::SameName(known.path, folder.path)) return;  // a group's own entry comes first
  }
  folders.push_back(std::move(folder));
}

class Uninstaller {
 public:
  Uninstaller(Session& session, Outcome& outcome) : session_(session), outcome_(outcome) {}

  // Then the menu entries of gone links in the items' groups, with one look
  // at the menu for all of them: the items' own, and those a failed clean-up
  // of the run kept (a renamed item's old entry).
  void RemoveItems(const std::vector<LoggedItem>& items, const std::vector<std::string>& logged_groups) {
    std::vector<std::string> groups;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      const std::string link = ItemLinkPath(session_.ProgramsFolder(), it->group, it->item);
      if (!IsOurs(link, logged_groups)) {
        Refuse("item " + Quoted(it->item) + " of group " + Quoted(it->group) + ": its link " + link +
               " lies outside the Programs folder and every group this log made");
        continue;
      }
      const std::string group = GroupFolderPath(session_.ProgramsFolder(), it->group);
      const bool known = std::any_of(groups.begin(), groups.end(),
                                     [&](const std::string& seen) { return paths::SameName(seen, group); });
      if (!known) groups.push_back(group);
      const std::string what = "item " + Quoted(it->item) + " of group " + Quoted(it->group);
      sys::RemoveLeftovers(GroupFolderPath(session_.ProgramsFolder(), it->group));  // of a save killed here
      if (!sys::KindOf(link)) {
        Note("already gone: " + what);
      } else if (Call([&] { return session_.api().delete_item(0, it->group.c_str(), it->item.c_str(), 0); })) {
        Note("deleted " + what);
      } else {
        Fail("cannot delete " + what);
      }
    }
    MenuAfterRemovals(session_.settings(), groups, outcome_);  // also for links gone already
  }

  // Groups and the folders made on the way to them, deepest first, so that a
  // folder is empty once what this install put into it is gone.
  void RemoveFolders(const std::vector<std::string>& groups, const std::vector<std::string>& made) {
    const std::string& programs = session_.ProgramsFolder();
    std::vector<FolderToRemove> folders;
    std::vector<std::string> outside;  // the folders of groups outside the Programs folder
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
      const std::string folder = paths::WithoutTrailingBackslash(GroupFolderPath(programs, *it));
      const bool is_outside = IsOutside(*it, programs);
      if (is_outside) outside.push_back(folder);
      AddFolder(folders, {folder, is_outside ? std::nullopt : std::optional<std::string>(*it)});
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      const bool on_the_way = std::any_of(outside.begin(), outside.end(),
                                          [&](const std::string& group) { return IsAtOrAbove(*it, group); });
      if (IsNear(*it, programs) || on_the_way) AddFolder(folders, {*it, std::nullopt});
    }
    std::stable_sort(folders.begin(), folders.end(),
                     [](const FolderToRemove& a, const FolderToRemove& b) { return Depth(a.path) > Depth(b.path); });
    for (const FolderToRemove& folder : folders) {
      if (folder.group) {
        RemoveGroup(folder.path, *folder.group);
      } else if (IsEmpty(folder.path)) {
        HostContext::Current().folder_just_seen.reset();  // a folder goes: no earlier look holds
        if (sys::RemoveEmptyFolder(folder.path)) {
          Note("removed folder " + folder.path);
        } else {
          Fail("cannot remove folder " + folder.path + ": " + sys::LastSystemError());
        }
      }
    }
  }

  int failures() const { return failures_; }
  int removed() const { return removed_; }
  const std::string& first_failure() const { return first_failure_; }

 private:
  // A log edited by hand could name any file: what uninstall removes lies
  // below the Programs folder, or below a group made by its full path that
  // the log itself made.
  bool IsOurs(const std::string& link, const std::vector<std::string>& logged_groups) const {
    const std::string& programs = session_.ProgramsFolder();
    const auto path = paths::Split(link);
    const auto start_menu = paths::Split(programs);
    if (!path || !start_menu) return false;
    if (paths::IsStrictlyBelow(*path, *start_menu)) return true;
    return std::any_of(logged_groups.begin(), logged_groups.end(), [&](const std::string& group) {
      const auto folder = paths::Split(paths::WithoutTrailingBackslash(GroupFolderPath(programs, group)));
      return IsOutside(group, programs) && folder && paths::IsStrictlyBelow(*path, *folder);
    });
  }

  // Whether a folder is there and empty; a folder that cannot be looked at
  // or listed is a failure, never taken for one that is gone or full.
  bool IsEmpty(const std::string& folder) {
    if (!folder_tree::IsFolder(folder)) {
      if (sys::KindOf(folder) == sys::EntryKind::kFolder) Fail("cannot look at folder " + folder, SystemReason());
      return false;
    }
    const auto entries = sys::ListFolder(folder);
    if (!entries) Fail("cannot list folder " + folder, SystemReason());
    return entries && entries->empty();
  }

  void RemoveGroup(const std::string& folder, const std::string& group) {
    if (!folder_tree::IsFolder(folder) && sys::KindOf(folder) != sys::EntryKind::kFolder) {
      Note("already gone: group " + Quoted(group));
      return;
    }
    const int failed_before = failures_;
    if (!IsEmpty(folder)) {
      if (failures_ == failed_before) Note("kept group " + Quoted(group) + ": it holds more than this install made");
    } else if (Call([&] { return session_.api().delete_group(0, group.c_str()); })) {
      Note("deleted group " + Quoted(group));
    } else {
      Fail("cannot delete group " + Quoted(group));
    }
  }

  template <typename LibraryCall>
  bool Call(LibraryCall call) {
    session_.BeginCommand();
    return call() != 0;
  }
  void Note(const std::string& line) {
    if (line.compare(0, 7, "already") != 0 && line.compare(0, 4, "kept") != 0) ++removed_;
    outcome_.steps.push_back(line);
  }
  void Refuse(const std::string& what) {
    if (failures_++ == 0) first_failure_ = "refused " + what;
    outcome_.lines.push_back("refused " + what);
  }
  static std::string SystemReason() { return sys::LastSystemError(); }
  void Fail(const std::string& what, const std::string& reason) {
    const std::string line = what + (reason.empty() ? "" : ": " + reason);
    if (failures_++ == 0) first_failure_ = line;
    outcome_.steps.push_back(line);
  }
  void Fail(const std::string& what) { Fail(what, session_.FailureReason()); }

  Session& session_;
  Outcome& outcome_;
  int failures_ = 0;
  int removed_ = 0;
  std::string first_failure_;
};

Outcome Uninstall(Session& session, const ParsedCommand& command) {
  const std::string& log = command.arguments[0];
  const auto text = sys::ReadWholeFile(sys::FileNameFromAnsi(log), kLargestInstallLog, sys::Source::kRegularFile);
  if (!text) {
    return Outcome::Failed("cannot read the install log " + log + ": " + sys::LastSystemError(), Status::kEnvironment);
  }
  std::string error;
  const auto records = ParseInstallLog(*text, &error);
  if (!records) return Outcome::Failed(log + ":" + error, Status::kUsage);
  if (!session.Prepare(&error)) return Outcome::Failed(error, Status::kEnvironment);
  const Undo undo = UndoOf(*records);
  const std::string prefix = sys::PrefixIdentity();
  const std::string elsewhere = WrittenElsewhere(*records, prefix, session.ProgramsFolder());
  if (!elsewhere.empty()) return Outcome::Failed(elsewhere);
  if (auto failed = BindOrFail(session)) return *failed;

  Outcome outcome;
  if (undo.prefixes.empty() && !prefix.empty()) {
    outcome.warnings.push_back("the log names no prefix (an older one?): it is taken for " + prefix);
  }
  Uninstaller uninstaller(session, outcome);
  uninstaller.RemoveItems(undo.items, undo.groups);
  uninstaller.RemoveFolders(undo.groups, undo.folders);
  json::Value actions = json::Value::Array();
  for (const std::string& line : outcome.steps) actions.Add(line);
  outcome.json.Set("actions", std::move(actions));
  outcome.json.Set("removed", uninstaller.removed());
  outcome.json.Set("failures", uninstaller.failures());
  outcome.message = "uninstalled " + log + ": " + std::to_string(uninstaller.removed()) + " removed, " +
                    std::to_string(uninstaller.failures()) + " could not be removed";
  if (uninstaller.failures() > 0) {
    outcome.status = Status::kFailed;
    outcome.message += " (the first: " + uninstaller.first_failure() + ")";
  }
  return outcome;
}

}  // namespace

std::vector<CommandDefinition> UninstallCommands() {
  return {{"uninstall",
           {"LOG"},
           {},
           false,
           "take back what an install log recorded: its items, then its groups if empty",
           &NothingToCheck,
           &Uninstall,
           "tavlek uninstall acme.log"}};
}

}  // namespace tavlek::cli
