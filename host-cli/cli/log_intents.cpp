/*
 * Writes the install log records that say what a library call is about to make and whether it was
 * there already. The disk is looked at here, before the call, because afterwards "new" and
 * "existing" can no longer be told apart. Without logging the result is true and the step goes on;
 * false must stop the step, and NotBegun words that failure.
 */
#include "cli/log_intents.h"

#include "cli/install_log.h"
#include "cli/link_paths.h"
#include "cli/session.h"
#include "host-services/folder_tree.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

const char* Before(bool there) {
  return there ? kWasThere : kWasMissing;
}

}  // namespace

// A script's missing group below the Programs folder: the folders it would
// make, announced with it, so that their own intents need no flush.
bool IntendFoldersOf(Session& session, const std::string& group) {
  // A name with a drive or a leading backslash is not composed below the Programs folder, so it
  // gets no folder records here.
  if (group.find(':') != std::string::npos || group.rfind('\\', 0) == 0) return true;
  for (std::size_t end = 0; end != std::string::npos;) {
    // For Acme\Tools the first pass takes Acme and the second, with end at npos, the whole name:
    // parents are announced before their children.
    end = group.find('\\', end + 1);
    const std::string folder = GroupFolderPath(session.ProgramsFolder(), group.substr(0, end));
    if (folder_tree::IsFolder(folder)) continue;
    if (!session.Intend({LogKind::kMakingFolder, {paths::WithoutTrailingBackslash(folder)}})) return false;
  }
  return true;
}

bool IntendGroup(Session& session, const std::string& group) {
  if (!session.Logging()) return true;
  const bool there = folder_tree::IsFolder(GroupFolderPath(session.ProgramsFolder(), group));
  if (!there && session.Announcing() && !IntendFoldersOf(session, group)) return false;
  return session.Intend({LogKind::kCreatingGroup, {group, Before(there)}});
}

bool IntendItem(Session& session, const std::string& group, const std::string& item) {
  if (!session.Logging()) return true;
  const bool there = sys::KindOf(ItemLinkPath(session.ProgramsFolder(), group, item)).has_value();
  return IntendGroup(session, group) && session.Intend({LogKind::kAddingItem, {group, item, Before(there)}});
}

bool IntendReplacement(Session& session, const std::string& group, const std::string& old_item,
                       const std::string& new_item) {
  if (!session.Logging()) return true;
  // The new name's link is what counts: replacing Draw under its own name gives "existing", so
  // uninstall does not take the link for one that this step made.
  const bool there = sys::KindOf(ItemLinkPath(session.ProgramsFolder(), group, new_item)).has_value();
  return session.Intend({LogKind::kReplacingItem, {group, old_item, new_item, Before(there)}});
}

// The indexes rely on a command that was already shaped to its full number of arguments.
bool IntendCommand(Session& session, const ParsedCommand& command) {
  const std::vector<std::string>& words = command.arguments;
  if (command.name == "create-group") return IntendGroup(session, words[0]);
  if (command.name == "add-item") return IntendItem(session, words[0], words[1]);
  if (command.name == "replace-item") return IntendReplacement(session, words[0], words[1], words[2]);
  return true;
}

Outcome NotBegun(const Session& session, const std::string& what) {
  return Outcome::Failed("not " + what + ": " + session.LogFailure() + "; nothing was done");
}

}  // namespace tavlek::cli
