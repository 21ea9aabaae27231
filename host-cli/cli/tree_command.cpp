// tree: the Start menu as it is on disk, read by the host itself.
#include "cli/command_families.h"
#include "cli/reporting.h"
#include "cli/session.h"
#include "cli/start_menu_tree.h"
#include "command/command.h"
#include "host-services/folder_tree.h"

namespace tavlek::cli {
namespace {

Outcome ShowTree(Session& session, const ParsedCommand& command) {
  std::string error;
  if (!session.Prepare(&error)) return Outcome::Failed(error, Status::kEnvironment);
  const std::string programs = session.ProgramsFolder();
  if (programs.empty()) return Outcome::Failed("the Programs folder cannot be found", Status::kEnvironment);
  Outcome outcome = Succeeded(session, command, 1, "");
  const bool exists = folder_tree::IsFolder(programs);
  std::vector<TreeEntry> tree = exists ? ReadTree(programs) : std::vector<TreeEntry>{};
  // Only the form that is printed is made: a tree of thousands of links
  // runs to megabytes in either.
  if (session.settings().json) {
    outcome.json.Set("programs_folder", programs);
    outcome.json.Set("exists", exists);
    outcome.json_members = [tree = std::move(tree)](json::StreamWriter& writer) {
      writer.Key("entries");
      WriteTreeJson(tree, writer);
    };
  } else {
    outcome.lines.push_back(programs + (exists ? "" : "  (does not exist yet)"));
    WriteTreeText(tree, 1, outcome.lines);
  }
  return outcome;
}

}  // namespace

std::vector<CommandDefinition> TreeCommands() {
  return {{"tree",
           {},
           {},
           false,
           "show the Start menu: groups, and each shortcut's fields as its file holds them",
           &NothingToCheck,
           &ShowTree,
           "tavlek --prefix ~/.wine tree"}};
}

}  // namespace tavlek::cli
