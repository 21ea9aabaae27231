// What the desktop menu's benchmarks share: a home of their own, the tavlek
// program run in it (or a floor program), and the menu's files on disk.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavlek::bench {

// A home of its own: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME below one folder.
struct Home {
  std::string root;
  std::string data() const { return root + "/data"; }
  std::string config() const { return root + "/config"; }
};

// Removed when the program ends, with the rest of what it made.
Home MakeHome(const std::string& tag);

// A program with the home's environment; its output goes nowhere. True when
// it exits 0.
bool RunIn(const Home& home, std::vector<std::string> program_and_arguments);
bool RunTavlek(const Home& home, std::vector<std::string> arguments);

// Every regular file below the folders, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::vector<std::string>& roots);

// The menu's entries, menu files, folder files and icons.
std::vector<std::string> MenuRoots(const Home& home);
void RemoveMenu(const Home& home);

}  // namespace tavlek::bench
