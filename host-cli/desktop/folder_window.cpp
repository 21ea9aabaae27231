/*
 * Checks, without starting anything, whether the folder opener could be started, and puts the
 * reason into words if not. The name comes from the environment or a default, is tried against the
 * file system, and the wording depends on where it came from.
 */
#include "desktop/folder_window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tavlek::cli {
namespace {

bool IsProgram(const std::string& path) {
  struct stat info {};
  // A folder usually passes X_OK too, so the regular-file test is what rules it out; stat follows
  // symbolic links, so a link to a program counts.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Found as the library's start of a program finds it: a name with a slash
// as it is, any other in the folders of PATH.
bool CanBeStarted(const std::string& program) {
  if (program.find('/') != std::string::npos) return IsProgram(program);
  const char* search = std::getenv("PATH");
  const std::string path = search != nullptr ? search : "/bin:/usr/bin";
  // With <=, an empty last part is still tried: "/bin:" gives "/bin", then at start 5 the current
  // folder, and start 6 ends the loop.
  for (std::string::size_type start = 0; start <= path.size();) {
    std::string::size_type end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = end == start ? "." : path.substr(start, end - start);
    if (IsProgram(folder + "/" + program)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string WhyNoFolderWindow() {
  const char* setting = std::getenv("TAVLEK_FOLDER_OPENER");
  const bool set = setting != nullptr && *setting != '\0';
  const std::string opener = set ? setting : "xdg-open";
  if (CanBeStarted(opener)) return "";
  const std::string missing = opener.find('/') != std::string::npos ? " is no program" : " is not on PATH";
  if (set) return "no program opens folder windows: TAVLEK_FOLDER_OPENER names " + opener + ", which" + missing;
  return "no program opens folder windows: " + opener + missing +
         " (install xdg-utils, or name another program in TAVLEK_FOLDER_OPENER)";
}

}  // namespace tavlek::cli
