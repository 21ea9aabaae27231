// The reason for the last failing system call of this backend.
#pragma once

#include <string>

namespace tavlek::cli::sys {

// Keeps the text of GetLastError(); always false, for `return ok || Fail();`.
bool Fail();
void RememberError(std::string reason);

}  // namespace tavlek::cli::sys
