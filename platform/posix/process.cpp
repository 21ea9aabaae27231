// Starting programs named by Windows command lines, from Linux.
//
// The command line is split as a Windows program would split it (see
// command_line.h) and the program is started directly, never through a
// shell, so no character in it can start anything else. Explorer
// ("explorer.exe" or "explorer", any case, with or without a folder) is the
// desktop's folder opener: the program that TAVLEK_FOLDER_OPENER names
// (xdg-open when it is unset or empty), given the Linux paths of the folders.
// Any other program named by a Windows path is found in the Wine prefix, and
// its arguments go to it unchanged. The show command has no Linux
// counterpart and is not used.
#include "platform/process.h"

#include <strings.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/command_line.h"
#include "platform/posix/spawn_detached.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"

namespace tavlek::platform {
namespace {

using Arguments = std::vector<std::string>;

constexpr char kDefaultFolderOpener[] = "xdg-open";

std::string FileNamePart(const std::string& path) {
  const auto separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool IsExplorer(const std::string& program) {
  const std::string name = FileNamePart(program);
  return ::strcasecmp(name.c_str(), "explorer.exe") == 0 || ::strcasecmp(name.c_str(), "explorer") == 0;
}

std::string FolderOpener() {
  const char* setting = std::getenv("TAVLEK_FOLDER_OPENER");
  return setting != nullptr && *setting != '\0' ? setting : kDefaultFolderOpener;
}

// Explorer's arguments are folders; one that names no place in the prefix
// cannot be opened.
std::optional<Arguments> FolderOpenerArguments(const Arguments& words) {
  Arguments arguments{FolderOpener()};
  for (auto word = words.begin() + 1; word != words.end(); ++word) {
    std::optional<std::string> folder = prefix::ToHostPath(*word);
    if (!folder) return std::nullopt;
    arguments.push_back(*folder);
  }
  return arguments;
}

// A program with a drive or a leading backslash lives in the prefix; any
// other name is looked up the Linux way.
std::string ProgramPath(const std::string& program) {
  if (std::optional<std::string> mapped = prefix::ToHostPath(program)) return *mapped;
  std::string path = prefix::AnsiToUtf8(program);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

Arguments ProgramArguments(const Arguments& words) {
  Arguments arguments{ProgramPath(words.front())};
  for (auto word = words.begin() + 1; word != words.end(); ++word) arguments.push_back(prefix::AnsiToUtf8(*word));
  return arguments;
}

}  // namespace

unsigned StartProgram(const char* commandLine, int /*showCommand*/) {
  const Arguments words = posix::SplitWindowsCommandLine(commandLine);
  if (words.empty() || words.front().empty()) return posix::kStartFileNotFound;
  const std::optional<Arguments> arguments =
      IsExplorer(words.front()) ? FolderOpenerArguments(words) : std::optional<Arguments>(ProgramArguments(words));
  if (!arguments) return posix::kStartPathNotFound;
  const std::optional<std::string> executable = posix::FindExecutable(arguments->front());
  if (!executable) return posix::kStartFileNotFound;
  return posix::SpawnDetached(*executable, *arguments);
}

}  // namespace tavlek::platform
