// The Start menu as a tree: every folder below the Programs folder, and every
// shortcut with the fields read back from its link file.
#pragma once

#include <string>
#include <vector>

#include "host-services/link_reader.h"

namespace tavlek::cli {

struct TreeEntry {
  enum class Kind { kFolder, kShortcut, kBrokenShortcut, kFile, kLink };
  Kind kind;
  std::string name;
  LinkFileFields fields;           // kShortcut
  std::string error;               // kBrokenShortcut: why it cannot be read
  std::vector<TreeEntry> entries;  // kFolder: folders first, then by name
};

std::vector<TreeEntry> ReadTree(const std::string& folder);

}  // namespace tavlek::cli
