#include "report/tree_reading.h"

#include <algorithm>

#include "host-services/folder_tree.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

using Kind = TreeEntry::Kind;

bool ListedBefore(const TreeEntry& left, const TreeEntry& right) {
  const bool left_folder = left.kind == Kind::kFolder;
  const bool right_folder = right.kind == Kind::kFolder;
  if (left_folder != right_folder) return left_folder;
  return folder_tree::NameBefore(left.name, right.name);
}

TreeEntry EntryFor(const std::string& folder, const sys::Entry& entry) {
  const std::string path = paths::Child(folder, entry.name);
  TreeEntry tree{Kind::kFile, entry.name, {}, "", {}};
  if (entry.kind == sys::EntryKind::kLink) {
    tree.kind = Kind::kLink;
  } else if (entry.kind == sys::EntryKind::kFolder) {
    tree.kind = Kind::kFolder;
    tree.entries = ReadTree(path);
  } else if (paths::SameName(paths::ExtensionOf(entry.name), "lnk")) {
    std::string error;
    if (auto fields = ReadLinkFile(path, &error)) {
      tree.kind = Kind::kShortcut;
      tree.fields = *fields;
    } else {
      tree.kind = Kind::kBrokenShortcut;
      tree.error = error;
    }
  }
  return tree;
}

}  // namespace

std::vector<TreeEntry> ReadTree(const std::string& folder) {
  std::vector<TreeEntry> tree;
  const auto entries = sys::ListFolder(folder);
  if (!entries) return tree;
  for (const sys::Entry& entry : *entries) tree.push_back(EntryFor(folder, entry));
  std::sort(tree.begin(), tree.end(), ListedBefore);
  return tree;
}

}  // namespace tavlek::cli
