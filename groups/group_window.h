// Bringing a group's folder window up in the shell. Called after the set-up guard.
#pragma once

#include <cstdint>

namespace tavlek::groups {

// Show types 1, 3, 5, 6 and 9; 1 when an open window was handled or Explorer
// was started.
std::int32_t ShowGroup(const char* group, std::int32_t show_type);

}  // namespace tavlek::groups
