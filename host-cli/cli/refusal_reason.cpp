#include "cli/refusal_reason.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "cli/link_paths.h"
#include "cli/session.h"
#include "command/near_names.h"
#include "host-services/folder_tree.h"
#include "host-services/path_text.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

constexpr std::size_t kLongestCommandLine = 263;  // the library's 264-byte buffers for the program and its arguments
constexpr std::size_t kLongestLinkField = 259;    // the link object's paths: MAX_PATH less the terminator

// The program path that the library cuts from a command line: after a
// leading double quote up to the next one, else up to the first blank, with
// the blanks at both ends of the rest trimmed first.
std::string ProgramPathOf(const std::string& command_line) {
  const bool quoted = !command_line.empty() && command_line[0] == '"';
  std::string program = quoted ? command_line.substr(1) : command_line;
  text::NormalizeCommandText(program.data());
  program.resize(std::strlen(program.c_str()));
  return program.substr(0, program.find(quoted ? '"' : ' '));
}

// Why a path the link holds is too long, naming the field; "" when it fits.
std::string FieldTooLong(const std::string& field, const std::string& path) {
  if (path.size() <= kLongestLinkField) return "";
  return "its " + field + " is " + std::to_string(path.size()) + " characters long, and at most " +
         std::to_string(kLongestLinkField) + " fit";
}

// A character that no Windows file name holds; "" when there is none. The
// colon of a drive is no such character.
std::string ForbiddenCharacter(const std::string& name, bool may_have_drive) {
  const std::size_t start = may_have_drive && text::HasDrive(name.c_str()) != 0 ? 2 : 0;
  for (std::size_t at = start; at < name.size(); ++at) {
    const auto c = static_cast<unsigned char>(name[at]);
    if (c < 0x20) return "a control character";
    for (const char forbidden : {'<', '>', ':', '"', '|', '?', '*'}) {
      if (c == static_cast<unsigned char>(forbidden)) return std::string("\"") + forbidden + "\"";
    }
  }
  return "";
}

std::string ForbiddenIn(const std::string& what, const std::string& name, bool may_have_drive) {
  const std::string found = ForbiddenCharacter(name, may_have_drive);
  return found.empty() ? ""
                       : "the " + what + " " + Quoted(name) + " holds " + found + ", which Windows forbids in names";
}

// What stands in the way of making a file or folder at `folder`: the nearest
// entry on its way that is there, when it is no folder, or what keeps that
// folder from being written in.
std::string WhyNothingCanBeMadeIn(const std::string& folder) {
  auto split = paths::Split(paths::WithoutTrailingBackslash(folder));
  if (!split) return "";
  while (!split->components.empty() && !sys::KindOf(paths::Join(*split))) split->components.pop_back();
  const std::string there = paths::Join(*split);
  if (!folder_tree::IsFolder(there))
    return there + " is " + (sys::KindOf(there) ? "a file, not a folder" : "not there");
  const std::string why = sys::WhyNothingCanBeWrittenIn(there);
  return why.empty() ? "" : there + ": " + why;
}

std::string UpperCased(const std::string& name) {
  std::string upper = name;
  sys::UpperCase(upper);
  return upper;
}

// The names of the folders in `folder`.
std::vector<std::string> FoldersIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const sys::Entry& entry : sys::ListFolder(folder).value_or(std::vector<sys::Entry>{})) {
    if (entry.kind == sys::EntryKind::kFolder) names.push_back(entry.name);
  }
  return names;
}

}  // namespace

std::string NearestGroup(Session& session, const std::string& group) {
  const std::string& programs = session.ProgramsFolder();
  const auto folder = paths::Split(GroupFolderPath(programs, group));
  const auto start_menu = paths::Split(programs);
  if (!folder || !start_menu || !paths::IsStrictlyBelow(*folder, *start_menu)) return "";
  // A group named by its full path is no name typed below the Programs folder.
  if (text::HasDrive(group.c_str()) != 0 || group.rfind('\\', 0) == 0) return "";
  // Level by level below the Programs folder, each missing name by the
  // nearest folder there.
  std::string at = paths::Join(*start_menu);
  std::string near;
  bool changed = false;
  for (std::size_t level = start_menu->components.size(); level < folder->components.size(); ++level) {
    std::string name = folder->components[level];
    if (!folder_tree::IsFolder(paths::Child(at, name))) {
      const auto nearest = NearestName(name, FoldersIn(at), &UpperCased);
      if (!nearest) return "";
      name = *nearest;
      changed = true;
    }
    at = paths::Child(at, name);
    near += (near.empty() ? "" : "\\") + name;
  }
  return changed ? " (did you mean " + Quoted(near) + "?)" : "";
}

namespace {

// The longest run of bytes between two separators, as paths::Split cuts
// the path into names (double-byte characters whole).
std::size_t LongestPiece(const std::string& path) {
  std::size_t longest = 0;
  std::size_t run = 0;
  if (sys::IsAsciiText(path)) {  // one character a byte: no separator hides in a double-byte one
    for (const char c : path) {
      run = c == '\\' || c == '/' ? 0 : run + 1;
      longest = std::max(longest, run);
    }
    return longest;
  }
  for (const char* at = path.c_str(); *at != '\0';) {
    const char* next = sys::NextCharacterOf(at);
    if (next == at + 1 && (*at == '\\' || *at == '/')) {
      run = 0;
    } else {
      run += static_cast<std::size_t>(next - at);
      longest = std::max(longest, run);
    }
    at = next;
  }
  return longest;
}

}  // namespace

// The first name of a path that the file system cannot take.
std::string NameThatDoesNotFit(const std::string& path) {
  // Asked twice an add: most paths hold no name long enough to be looked at.
  if (LongestPiece(path) <= sys::LongestNameThatAlwaysFits()) return "";
  const auto split = paths::Split(path);
  if (!split) return "";
  for (const std::string& name : split->components) {
    if (std::string why = sys::WhyNameDoesNotFit(name); !why.empty()) return "the name " + Quoted(name) + ": " + why;
  }
  return "";
}

namespace {

// Both from the paths the library composes, each composed once a request.
std::string WhyGroupTextIsRefused(const std::string& folder, const std::string& group) {
  if (std::string why = FolderPathTooLong(folder); !why.empty()) return why;
  if (std::string why = ForbiddenIn("group name", group, true); !why.empty()) return why;
  return NameThatDoesNotFit(folder);
}

std::string WhyItemTextIsRefused(const std::string& link, const std::string& item, const ItemTexts& texts) {
  const std::string& command_line = texts.command_line;
  if (link.size() > kLongestLinkPath) {
    return "its link path would be " + std::to_string(link.size()) + " characters long, and at most " +
           std::to_string(kLongestLinkPath) + " fit";
  }
  if (command_line.size() > kLongestCommandLine) {
    return "its command line is " + std::to_string(command_line.size()) + " characters long, and at most " +
           std::to_string(kLongestCommandLine) + " fit";
  }
  for (const auto& [field, path] : {std::pair<const char*, std::string>{"program path", ProgramPathOf(command_line)},
                                    {"working folder", texts.working_directory},
                                    {"icon file", texts.icon_file}}) {
    if (std::string why = FieldTooLong(field, path); !why.empty()) return why;
  }
  return ForbiddenIn("item name", item, false);
}

}  // namespace

std::string WhyRefusedBeforehand(const std::string& programs_folder, const ParsedCommand& command) {
  const std::vector<std::string>& words = command.arguments;
  if (command.name == "create-group")
    return WhyGroupTextIsRefused(GroupFolderPath(programs_folder, words[0]), words[0]);
  const bool adds = command.name == "add-item";
  if (!adds && command.name != "replace-item") return "";
  const std::string& group = words[0];
  const std::string& item = adds ? words[1] : words[2];  // the name the link gets
  const ItemTexts texts{adds ? words[2] : words[3], command.Option("workdir"), command.Option("icon")};
  const std::string folder = GroupFolderPath(programs_folder, group);
  const std::string link = ItemLinkPathIn(folder, item);
  if (std::string why = WhyItemTextIsRefused(link, item, texts); !why.empty()) return why;
  if (std::string why = WhyGroupTextIsRefused(folder, group); !why.empty()) return why;
  return NameThatDoesNotFit(link);
}

std::string WhyNoGroup(Session& session, const std::string& group) {
  const std::string folder = GroupFolderPath(session.ProgramsFolder(), group);
  if (std::string why = WhyGroupTextIsRefused(folder, group); !why.empty()) return why;
  return WhyNothingCanBeMadeIn(folder);
}

std::string WhyNoItem(Session& session, const std::string& group, const std::string& item, const ItemTexts& texts) {
  const std::string link = ItemLinkPath(session.ProgramsFolder(), group, item);
  if (std::string why = WhyItemTextIsRefused(link, item, texts); !why.empty()) return why;
  if (item.find('\\') != std::string::npos || item.find('/') != std::string::npos) {
    return "the item name " + Quoted(item) + " holds a path separator";
  }
  if (std::string why = WhyNoGroup(session, group); !why.empty()) return why;
  return NameThatDoesNotFit(link);
}

}  // namespace tavlek::cli
