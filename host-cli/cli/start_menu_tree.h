// The Start menu's tree (report/tree_reading.h) written out: as text for
// people and as JSON.
#pragma once

#include <string>
#include <vector>

#include "report/json.h"
#include "report/tree_reading.h"

namespace tavlek::cli {

// Two spaces a level; a shortcut's fields below it, empty ones left out.
void WriteTreeText(const std::vector<TreeEntry>& entries, int depth, std::vector<std::string>& lines);
// As a JSON array of entries, each written as it is made.
void WriteTreeJson(const std::vector<TreeEntry>& entries, json::StreamWriter& writer);

std::string ShowCommandName(int show_command);

}  // namespace tavlek::cli
