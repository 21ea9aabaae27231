// This program run again with other arguments, its output kept: how a
// command for many prefixes runs the command for each; and whether another
// program is at hand.
#pragma once

#include <string>
#include <vector>

namespace tavlek::prefixes {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not start or was killed
  std::string out;
  std::string err;
};

// `program`, when given, is run instead: another build of this program, for
// a test that runs a command of it in its own process.
ProgramRun RunThisProgram(const std::vector<std::string>& arguments, const std::string& program = "");

// Runs `words` (the program, found in $PATH, and its arguments), its output
// going nowhere, and waits for it: its exit status, or -1 and `why` when it
// did not start or was killed.
int RunQuietly(std::vector<std::string> words, std::string* why);

// Whether `program` can be started: a path to an executable file, or a name
// that one of $PATH's folders holds.
bool ProgramAtHand(const std::string& program);

}  // namespace tavlek::prefixes
