// The Start menu as a tree: every folder below the Programs folder, and every
// shortcut with the fields read back from its link file.
#pragma once

#include <string>
#include <vector>

#include "report/json.h"
#include "report/link_reader.h"

namespace tavlek::cli {

struct TreeEntry {
  enum class Kind { kFolder, kShortcut, kBrokenShortcut, kFile, kLink };
  Kind kind;
  std::string name;
  LinkFields fields;               // kShortcut
  std::string error;               // kBrokenShortcut: why it cannot be read
  std::vector<TreeEntry> entries;  // kFolder: folders first, then by name
};

std::vector<TreeEntry> ReadTree(const std::string& folder);

// Two spaces a level; a shortcut's fields below it, empty ones left out.
void WriteTreeText(const std::vector<TreeEntry>& entries, int depth, std::vector<std::string>& lines);
// As a JSON array of entries, each written as it is made.
void WriteTreeJson(const std::vector<TreeEntry>& entries, json::StreamWriter& writer);

std::string ShowCommandName(int show_command);

}  // namespace tavlek::cli
