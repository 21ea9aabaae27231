// The reason for the last failing system call of this backend.
#pragma once

#include <string>

namespace tavlek::cli::sys {

void RememberErrno();
void RememberError(std::string reason);

}  // namespace tavlek::cli::sys
