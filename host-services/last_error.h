// The reason for the last failing system call, as both backends keep it for
// LastSystemError() (system.h): the C library's errno text, or a reason of the
// backend's own.
#pragma once

#include <string>

namespace tavlek::cli::sys {

void RememberErrno();
void RememberError(std::string reason);

}  // namespace tavlek::cli::sys
