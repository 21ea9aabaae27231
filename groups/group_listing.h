// Walking the names of the groups, one name a call. Called after the set-up guard.
#pragma once

#include <cstdint>

namespace tavlek::groups {

// Mode 1 starts a new walk; any other mode asks for the next name. 1 when a
// name was copied into `name`; 0 otherwise, with `name` untouched.
std::int32_t GetGroupNames(char* name, std::int32_t mode);

}  // namespace tavlek::groups
