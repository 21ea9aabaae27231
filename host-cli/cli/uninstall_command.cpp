// uninstall LOG: takes back what an install log recorded. First the items the
// log added (under the name a later replace gave them), newest first; then,
// deepest first, the groups it created and the folders the host made on the
// way to them (such as a missing Programs folder), each only if it is empty;
// a made folder only if it lies at, below or above the Programs folder in
// force.
#include <algorithm>

#include "cli/command.h"
#include "cli/command_helpers.h"
#include "cli/desktop_menu.h"
#include "cli/install_log.h"
#include "cli/session.h"
#include "services/folder_tree.h"
#include "services/windows_path.h"
#include "system.h"

namespace tavlek::cli {
namespace {

struct LoggedItem {
  std::string group;
  std::string item;
};

struct Undo {
  std::vector<std::string> programs_folders;
  std::vector<LoggedItem> items;     // in the order they were added
  std::vector<std::string> groups;   // in the order they were created
  std::vector<std::string> folders;  // in the order they were made
};

bool SameItem(const LoggedItem& left, const std::string& group, const std::string& item) {
  return paths::SameName(left.group, group) && paths::SameName(left.item, item);
}

void AddOnce(std::vector<std::string>& list, const std::string& text) {
  if (std::none_of(list.begin(), list.end(), [&](const std::string& known) { return paths::SameName(known, text); })) {
    list.push_back(text);
  }
}

Undo UndoOf(const std::vector<LogRecord>& records) {
  Undo undo;
  for (const LogRecord& record : records) {
    const std::vector<std::string>& f = record.fields;
    auto known = std::find_if(undo.items.begin(), undo.items.end(),
                              [&](const LoggedItem& item) { return f.size() > 1 && SameItem(item, f[0], f[1]); });
    switch (record.kind) {
      case LogKind::kProgramsFolder: AddOnce(undo.programs_folders, f[0]); break;
      case LogKind::kFolderMade: AddOnce(undo.folders, f[0]); break;
      case LogKind::kGroupCreated: AddOnce(undo.groups, f[0]); break;
      case LogKind::kItemAdded:
        if (known == undo.items.end()) undo.items.push_back({f[0], f[1]});
        break;
      case LogKind::kItemReplaced:
        if (known != undo.items.end() && !f[2].empty()) known->item = f[2];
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

  void RemoveItems(const std::vector<LoggedItem>& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      const std::string what = "item " + Quoted(it->item) + " of group " + Quoted(it->group);
      const std::string link = ItemLinkPath(session_.ProgramsFolder(), it->group, it->item);
      if (!sys::KindOf(link)) {
        Note("already gone: " + what);
      } else if (Call([&] { return session_.api().delete_item(0, it->group.c_str(), it->item.c_str(), 0); })) {
        Note("deleted " + what);
      } else {
        Fail("cannot delete " + what);
      }
      MenuAfterRemoval(session_, link, outcome_);  // also when the link was gone already
    }
  }

  // Groups and the folders made on the way to them, deepest first, so that a
  // folder is empty once what this install put into it is gone.
  void RemoveFolders(const std::vector<std::string>& groups, const std::vector<std::string>& made) {
    std::vector<FolderToRemove> folders;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
      AddFolder(folders, {paths::WithoutTrailingBackslash(GroupFolderPath(session_.ProgramsFolder(), *it)), *it});
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      if (IsNear(*it, session_.ProgramsFolder())) AddFolder(folders, {*it, std::nullopt});
    }
    std::stable_sort(folders.begin(), folders.end(),
                     [](const FolderToRemove& a, const FolderToRemove& b) { return Depth(a.path) > Depth(b.path); });
    for (const FolderToRemove& folder : folders) {
      if (folder.group) {
        RemoveGroup(folder.path, *folder.group);
      } else if (folders::IsEmptyFolder(folder.path)) {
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
  void RemoveGroup(const std::string& folder, const std::string& group) {
    if (!folders::IsFolder(folder)) {
      Note("already gone: group " + Quoted(group));
    } else if (!folders::IsEmptyFolder(folder)) {
      Note("kept group " + Quoted(group) + ": it holds more than this install made");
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
    outcome_.lines.push_back(line);
  }
  void Fail(const std::string& what) {
    const std::string reason = session_.FailureReason();
    const std::string line = what + (reason.empty() ? "" : ": " + reason);
    if (failures_++ == 0) first_failure_ = line;
    outcome_.lines.push_back(line);
  }

  Session& session_;
  Outcome& outcome_;
  int failures_ = 0;
  int removed_ = 0;
  std::string first_failure_;
};

Outcome Uninstall(Session& session, const ParsedCommand& command) {
  const std::string& log = command.arguments[0];
  const auto text = sys::ReadWholeFile(sys::FileNameFromAnsi(log));
  if (!text)
    return Outcome::Failed("cannot read the install log " + log + ": " + sys::LastSystemError(), Status::kEnvironment);
  std::string error;
  const auto records = ParseInstallLog(*text, &error);
  if (!records) return Outcome::Failed(log + ":" + error, Status::kUsage);
  const Undo undo = UndoOf(*records);
  for (const std::string& folder : undo.programs_folders) {
    if (!paths::SameName(paths::WithTrailingBackslash(folder), session.ProgramsFolder())) {
      return Outcome::Failed("the log was written for the Programs folder " + folder + ", but " +
                             session.ProgramsFolder() + " is in force (give the same prefix and registry options)");
    }
  }
  if (auto failed = BindOrFail(session)) return *failed;

  Outcome outcome;
  Uninstaller uninstaller(session, outcome);
  uninstaller.RemoveItems(undo.items);
  uninstaller.RemoveFolders(undo.groups, undo.folders);
  json::Value actions = json::Value::Array();
  for (const std::string& line : outcome.lines) actions.Add(line);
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
