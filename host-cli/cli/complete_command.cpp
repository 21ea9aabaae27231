// __complete-groups: every group below the Programs folder in force, nested
// ones too ("Acme\Tools"), one a line; __complete-items GROUP: the names of
// the group's shortcuts. The shell completions ask them for the names of the
// current prefix; they are in no help text.
#include <algorithm>

#include "cli/command_families.h"
#include "cli/link_paths.h"
#include "cli/session.h"
#include "command/command.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

constexpr int kDeepestGroup = 8;  // completion has to stay quick in any tree

void ListGroups(const std::string& folder, const std::string& group, int depth, Outcome& outcome) {
  const auto entries = sys::ListFolder(folder);
  if (!entries || depth > kDeepestGroup) return;
  for (const sys::Entry& entry : *entries) {
    if (entry.kind != sys::EntryKind::kFolder) continue;
    const std::string name = group.empty() ? entry.name : group + "\\" + entry.name;
    outcome.lines.push_back(name);
    ListGroups(paths::Child(folder, entry.name), name, depth + 1, outcome);
  }
}

Outcome CompleteGroups(Session& session, const ParsedCommand&) {
  Outcome outcome;
  const std::string programs = session.ProgramsFolder();
  if (!programs.empty()) ListGroups(paths::WithoutTrailingBackslash(programs), "", 1, outcome);
  json::Value names = json::Value::Array();
  for (const std::string& name : outcome.lines) names.Add(name);
  outcome.json.Set("groups", std::move(names));
  return outcome;
}

Outcome CompleteItems(Session& session, const ParsedCommand& command) {
  Outcome outcome;
  const std::string programs = session.ProgramsFolder();
  const auto entries =
      programs.empty() ? std::nullopt : sys::ListFolder(GroupFolderPath(programs, command.arguments[0]));
  for (const sys::Entry& entry : entries.value_or(std::vector<sys::Entry>{})) {
    const std::string extension = paths::ExtensionOf(entry.name);
    if (entry.kind != sys::EntryKind::kFile || !paths::SameName(extension, "lnk")) continue;
    outcome.lines.push_back(entry.name.substr(0, entry.name.size() - extension.size() - 1));
  }
  std::sort(outcome.lines.begin(), outcome.lines.end());
  json::Value names = json::Value::Array();
  for (const std::string& name : outcome.lines) names.Add(name);
  outcome.json.Set("items", std::move(names));
  return outcome;
}

}  // namespace

std::vector<CommandDefinition> CompletionCommands() {
  return {{"__complete-groups",
           {},
           {},
           false,
           "the group names of the current prefix, nested ones too, for the shell completions",
           &NothingToCheck,
           &CompleteGroups,
           "tavlek __complete-groups",
           nullptr,
           true},
          {"__complete-items",
           {"GROUP"},
           {},
           false,
           "the names of a group's shortcuts, for the shell completions",
           &NothingToCheck,
           &CompleteItems,
           "tavlek __complete-items 'Acme Studio'",
           nullptr,
           true}};
}

}  // namespace tavlek::cli
