// __complete-groups: every group below the Programs folder in force, nested
// ones too ("Acme\Tools"), one a line. The shell completions ask it for the
// names of the current prefix; it is in no help text.
#include "cli/command_families.h"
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
           true}};
}

}  // namespace tavlek::cli
