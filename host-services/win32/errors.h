// The reason for the last failing system call of this backend.
#pragma once

#include <string>

#include "host-services/last_error.h"

namespace tavlek::cli::sys {

// Keeps the text of GetLastError(); always false, for `return ok || Fail();`.
bool Fail();

}  // namespace tavlek::cli::sys
