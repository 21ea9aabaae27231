// Why the library answered 0, found out by the host afterwards: the library
// says nothing but its result, so the host looks for the first rule the
// request breaks, from the texts to the disk, and names it.
#pragma once

#include <string>

#include "command/command.h"

namespace tavlek::cli {

class Session;

// The texts of an item that the library puts into its link.
struct ItemTexts {
  std::string command_line;
  std::string working_directory;
  std::string icon_file;
};

// The rules on the texts alone that a command's request to the library would
// break whatever the disk holds (a character Windows forbids in names, a path
// or command line longer than the library's buffers, a name the file system
// cannot take): asked before anything is made, so that a refused item leaves
// no new group and a refused script line leaves the lines before it unrun.
// "" when none is broken, and for a command that makes nothing.
std::string WhyRefusedBeforehand(const std::string& programs_folder, const ParsedCommand& command);

// For an item that could not be added or rewritten; "" when no rule is found broken.
std::string WhyNoItem(Session& session, const std::string& group, const std::string& item, const ItemTexts& texts);
// For a group whose folder could not be made; "" when no rule is found broken.
std::string WhyNoGroup(Session& session, const std::string& group);
// For a group below the Programs folder that is not there: " (did you mean
// "NAME"?)" for the group that the nearest folder names at each missing
// level; "" when every level is there or one has none close.
std::string NearestGroup(Session& session, const std::string& group);

}  // namespace tavlek::cli
