// The program that brings a folder window up for `show`: natively the
// desktop's folder opener, which the library starts in Explorer's place
// (TAVLEK_FOLDER_OPENER, xdg-open when it is unset or empty); on Windows the
// shell's own.
#pragma once

#include <string>

namespace tavlek::cli {

// Why no folder window can be opened, naming the program looked for, when
// it is not to be found; "" when it is there (and on Windows).
std::string WhyNoFolderWindow();

}  // namespace tavlek::cli
