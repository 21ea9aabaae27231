/*
 * Decides whether a group's folder may be deleted: nullopt lets it go, a text says why not.
 * DeletionRefusal turns the name into a full folder and judges its components and its place first,
 * then looks at the levels between the Programs folder and the target, and last walks the tree for
 * anything but shortcuts. The force rule is read after the path checks, so it lifts the check of
 * the contents and nothing else.
 */
#include "host-services/deletion_policy.h"

#include "host-services/path_text.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

using paths::SplitPath;

bool IsFullPath(const std::string& name) {
  // A leading backslash is enough: "\Games" is used as it stands, while "Games\Old" goes below the
  // Programs folder.
  return text::HasDrive(name.c_str()) != 0 || name.rfind('\\', 0) == 0;
}

// The folder a name stands for, the way the library composes it.
std::string FolderOf(const std::string& group_or_folder, const std::string& programs_folder) {
  if (IsFullPath(group_or_folder)) return group_or_folder;
  // Both names give the Programs folder itself, which DeletionRefusal then turns down because it
  // is not strictly below itself.
  if (group_or_folder.empty() || paths::SameName(group_or_folder, "Programs")) return programs_folder;
  return paths::Child(programs_folder, group_or_folder);
}

// Windows drops final dots and blanks from a name, so "Games." may be
// "Games" and "..." may climb: such names are not judged, only refused.
bool IsShortenedBySystem(const std::string& name) {
  const char last = name.back();
  return last == '.' || last == ' ';
}

// Needs `target` to lie below `programs`, since it copies the target's components from that depth
// on. With programs C:\P and target C:\P\A\B it looks at C:\P\A, then C:\P\A\B; C:\P itself is not
// examined.
std::optional<std::string> LinkOnTheWay(const SplitPath& target, const SplitPath& programs) {
  SplitPath at = programs;
  for (std::size_t i = programs.components.size(); i < target.components.size(); ++i) {
    at.components.push_back(target.components[i]);
    const auto kind = sys::KindOf(paths::Join(at));
    if (!kind) return std::nullopt;  // nothing further down exists
    if (*kind == sys::EntryKind::kLink) return paths::Join(at) + " is a link";
    if (*kind != sys::EntryKind::kFolder) return paths::Join(at) + " is not a folder";
  }
  return std::nullopt;
}

// The first entry of the tree that is neither a shortcut nor a folder.
std::optional<std::string> FirstNonShortcut(const std::string& folder) {
  // A folder that cannot be listed counts as a finding, so unknown contents block an unforced
  // deletion.
  const auto entries = sys::ListFolder(folder);
  if (!entries) return folder + " cannot be read (" + sys::LastSystemError() + ")";
  for (const sys::Entry& entry : *entries) {
    const std::string path = paths::Child(folder, entry.name);
    switch (entry.kind) {
      case sys::EntryKind::kLink: return path + " is a link";
      case sys::EntryKind::kFolder:
        if (auto found = FirstNonShortcut(path)) return found;
        break;
      case sys::EntryKind::kFile:
        if (!paths::SameName(paths::ExtensionOf(entry.name), "lnk")) return path + " is not a shortcut";
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DeletionRefusal(const std::string& group_or_folder, const DeletionRules& rules) {
  if (rules.programs_folder.empty()) return "the Programs folder is not known";
  const auto programs = paths::Split(rules.programs_folder);
  const std::string folder = FolderOf(group_or_folder, rules.programs_folder);
  const auto target = paths::Split(folder);
  if (!programs || !target) return folder + " is not a full path";
  for (const std::string& component : target->components) {
    if (IsShortenedBySystem(component)) return "\"" + component + "\" ends in a dot or a blank";
  }
  if (!paths::IsStrictlyBelow(*target, *programs)) {
    return paths::Join(*target) + " is not below the Programs folder " + paths::Join(*programs);
  }
  if (auto link = LinkOnTheWay(*target, *programs)) return link;
  if (!sys::KindOf(folder)) return std::nullopt;  // nothing to protect
  if (rules.force) return std::nullopt;
  if (auto found = FirstNonShortcut(paths::Join(*target))) {
    return *found + " (only shortcuts are deleted with a group unless deletion is forced)";
  }
  return std::nullopt;
}

}  // namespace tavlek::cli
