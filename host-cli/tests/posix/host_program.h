// The tavlek program run as a user runs it, against a Wine prefix of its own:
// a folder with drive_c/windows, as a fresh prefix has it. Its desktop menu
// (XDG_DATA_HOME, XDG_CONFIG_HOME) lies in the same scratch folder.
#pragma once

#include <string>
#include <vector>

namespace tavlek::cli::testing {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

class HostProgram {
 public:
  HostProgram();
  ~HostProgram();
  HostProgram(const HostProgram&) = delete;
  HostProgram& operator=(const HostProgram&) = delete;

  // tavlek --prefix PREFIX ARGUMENTS...
  ProgramRun Run(const std::vector<std::string>& arguments) const;
  // tavlek without --prefix, for the options that come before it.
  ProgramRun RunPlain(const std::vector<std::string>& arguments) const;

  const std::string& prefix() const { return prefix_; }
  std::string root() const { return prefix_.substr(0, prefix_.rfind('/')); }
  std::string data_home() const { return root() + "/xdg-data"; }
  std::string config_home() const { return root() + "/xdg-config"; }
  // Set for every later run (PATH, TAVLEK_WINE, XDG_*).
  void SetEnvironment(const std::string& name, const std::string& value) { environment_.push_back({name, value}); }
  // A Linux path below the prefix's drive C: ("windows/Start Menu/Programs").
  std::string DrivePath(const std::string& relative) const { return prefix_ + "/drive_c/" + relative; }
  bool Exists(const std::string& relative) const;
  // Every path below the prefix, one a line, sorted: the tree to compare.
  std::string Listing() const;
  // A file of the test's own (scripts, logs, user.reg), outside drive C:.
  std::string WriteFile(const std::string& relative, const std::string& text) const;

 private:
  std::string prefix_;
  std::vector<std::pair<std::string, std::string>> environment_;
};

}  // namespace tavlek::cli::testing
