// This program run again with other arguments, its output kept: how a
// command for many prefixes runs the command for each.
#pragma once

#include <string>
#include <vector>

namespace tavlek::prefixes {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not start or was killed
  std::string out;
  std::string err;
};

ProgramRun RunThisProgram(const std::vector<std::string>& arguments);

}  // namespace tavlek::prefixes
