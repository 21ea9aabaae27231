// Starting programs.
#pragma once

namespace tavlek::platform {

// Starts the program that a Windows command line names, without a shell, and
// returns at once: 33 or more when it started, below 32 when it could not be
// (2: the program was not found), like the system's WinExec.
unsigned StartProgram(const char* commandLine, int showCommand);

}  // namespace tavlek::platform
