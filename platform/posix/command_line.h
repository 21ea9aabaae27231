// Splitting a Windows command line into its arguments, as a Windows program's
// start-up code does.
//
// The program name runs to the first blank (space or tab); double quotes in
// it group blanks and are dropped, and its backslashes are plain characters.
// Every later argument ends at a blank outside quotes, and there:
//  - 2n backslashes and a double quote give n backslashes, and the quote opens
//    or closes a quoted part;
//  - 2n+1 backslashes and a double quote give n backslashes and a literal quote;
//  - backslashes not followed by a double quote stay as they are.
// Blanks before the program name and between arguments are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlek::platform::posix {

// The program name first, then the arguments; empty for a blank command line.
std::vector<std::string> SplitWindowsCommandLine(std::string_view command_line);

}  // namespace tavlek::platform::posix
