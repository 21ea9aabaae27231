// The tavlek program run as a user runs it, against a Wine prefix of its own:
// a folder with drive_c/windows, as a fresh prefix has it. Its desktop menu
// (XDG_DATA_HOME, XDG_CONFIG_HOME) lies in the same scratch folder. Every run
// has a time limit, so that a host that hangs fails its test instead of the
// suite.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "scratch_prefix.h"

namespace tavlek::cli::testing {

// True when `part` occurs in `text`: most checks of a run's output are this.
inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

inline constexpr int kTimedOut = -2;  // the status of a run that was killed at its time limit
inline constexpr int kKilled = -1;    // the status of a run ended by a signal

// Points to kill a run at, as the number of paths in its prefix: `count`
// of them, evenly from `before` (at once) to `before + made`, what a whole
// run leaves (its last steps after the last path).
std::vector<std::size_t> KillPoints(std::size_t before, std::size_t made, int count);

struct ProgramRun {
  int status = kKilled;
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string input;                     // written to the program's standard input, a pipe
  int timeout_seconds = 60;              // then the program is killed: status kTimedOut
  std::vector<std::string> environment;  // NAME=VALUE for the program (HOME, WINEPREFIX, TAVLEK_CODEPAGE)
  bool own_group = false;                // a process group of its own, as a service manager starts it
};

class HostProgram {
 public:
  HostProgram();
  ~HostProgram();
  HostProgram(const HostProgram&) = delete;
  HostProgram& operator=(const HostProgram&) = delete;

  // tavlek --prefix PREFIX ARGUMENTS...
  ProgramRun Run(const std::vector<std::string>& arguments, const RunOptions& options = {}) const;
  // tavlek without --prefix, for the options that come before it.
  ProgramRun RunPlain(const std::vector<std::string>& arguments, const RunOptions& options = {}) const;
  // A bash command line, with $TAVLEK the program and $PREFIX the prefix, in
  // the folder that holds the prefix: for pipes and process substitution.
  ProgramRun RunShell(const std::string& command_line, const RunOptions& options = {}) const;
  // tavlek --prefix PREFIX ARGUMENTS... in the background, its output to
  // files of its own; Wait gives its status (or kKilled).
  pid_t Start(const std::vector<std::string>& arguments, const std::string& tag) const;
  // The same without --prefix.
  pid_t StartPlain(const std::vector<std::string>& arguments, const std::string& tag,
                   const RunOptions& options = {}) const;
  ProgramRun Wait(pid_t child, const std::string& tag, int timeout_seconds = 60) const;
  // What a run started with `tag` has written to standard error so far.
  std::string ErrorsSoFar(const std::string& tag) const;
  std::string OutputSoFar(const std::string& tag) const;

  const std::string& prefix() const { return prefix_; }
  // The folder that holds the prefix, for the test's own files.
  std::string root() const { return scratch_.root(); }
  std::string data_home() const { return root() + "/xdg-data"; }
  std::string config_home() const { return root() + "/xdg-config"; }
  // Set for every later run (PATH, TAVLEK_WINE, XDG_*).
  void SetEnvironment(const std::string& name, const std::string& value) { environment_.push_back({name, value}); }
  // A Linux path below the prefix's drive C: ("windows/Start Menu/Programs").
  std::string DrivePath(const std::string& relative) const { return prefix_ + "/drive_c/" + relative; }
  bool Exists(const std::string& relative) const;
  // Every path below the prefix, one a line, sorted: the tree to compare.
  std::string Listing() const;
  // How many paths Listing() has: how far a run has come.
  std::size_t PathCount() const;
  // SIGKILLs `child` once the prefix holds `paths` paths, or at once when it
  // has ended (30 s at the most): where the kill lands is a point of the
  // run's work, not of the clock.
  void KillAt(pid_t child, std::size_t paths) const;
  // A file of the test's own (scripts, logs, user.reg), outside drive C:.
  std::string WriteFile(const std::string& relative, const std::string& text) const;

 private:
  pid_t Spawn(const std::vector<std::string>& words, const RunOptions& options, const std::string& tag,
              int* input) const;

  tavlek::testing::ScratchPrefix scratch_;  // not in force: each run is given --prefix
  std::string prefix_;
  std::vector<std::pair<std::string, std::string>> environment_;
};

}  // namespace tavlek::cli::testing
