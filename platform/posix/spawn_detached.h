// Starting a Linux program that nobody waits for, without a shell.
//
// The program gets the caller's environment, /dev/null as its standard input,
// output and error, none of the caller's other open files, default signal
// handling and a session of its own. It is started through an intermediate
// child that exits at once, so it never becomes the caller's child and is
// never left as a zombie.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavlek::platform::posix {

// Results in the system's program-start terms (what WinExec returns).
inline constexpr unsigned kStartOutOfResources = 0;
inline constexpr unsigned kStartFileNotFound = 2;
inline constexpr unsigned kStartPathNotFound = 3;
inline constexpr unsigned kStartAccessDenied = 5;
inline constexpr unsigned kStartBadFormat = 11;
inline constexpr unsigned kStarted = 33;

// The file that `program` names: a name with a slash as it is, a bare name
// searched along PATH (a missing PATH means "/bin:/usr/bin"). nullopt when
// there is no such executable file.
std::optional<std::string> FindExecutable(const std::string& program);

// Starts `executable` with `arguments` (the first is the program's own name)
// and returns without waiting for it: kStarted, or why it could not start.
unsigned SpawnDetached(const std::string& executable, const std::vector<std::string>& arguments);

}  // namespace tavlek::platform::posix
