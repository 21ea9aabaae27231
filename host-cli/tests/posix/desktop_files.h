// The files of a scratch desktop menu as the end-to-end tests look at them,
// and the desktop's own tools run on them (desktop-file-validate, xmllint,
// gio launch with a recording wine).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tavlek::cli::testing::desktop {

std::string Read(const std::string& path);
void Write(const std::string& path, const std::string& text);  // the folders on the way made
bool IsFile(const std::string& path);                          // anything there, links not followed
// Every file below `root` with its content: the state to compare.
std::string Snapshot(const std::string& root);
std::vector<std::string> FilesEndingIn(const std::string& root, const std::string& suffix);
std::string Resolved(const std::string& path);
// A prefix as the places of `tavlek prefixes` hold one, with an empty
// Programs folder in Wine's old layout.
void MakePrefix(const std::string& folder);

std::string ShellQuoted(const std::string& text);
// A command's exit status and what it printed, both streams together.
std::pair<int, std::string> Shell(const std::string& command);
bool HaveTool(const char* name);

// The desktop-file-validate and xmllint complaints about every entry, folder
// file and menu file below the two folders; "" when there are none.
std::string DesktopToolComplaints(const std::string& data_home, const std::string& config_home);

// The desktop of a scratch home: gio launches an entry with a `wine` first
// in PATH that writes down $WINEPREFIX and its arguments, one a line.
class Launcher {
 public:
  Launcher(std::string root, std::string data_home, std::string config_home);
  // What the recording wine wrote; "" when it was not started within 5 s.
  std::string Launch(const std::string& entry) const;

 private:
  std::string root_;
  std::string data_home_;
  std::string config_home_;
};

}  // namespace tavlek::cli::testing::desktop
