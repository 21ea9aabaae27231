// Groups as folders: creating one (and telling the host about a new folder)
// and deleting one with everything in it. Called after the set-up guard.
#pragma once

#include <cstdint>

#include "tavlek.h"

namespace tavlek::groups {

// CreateFolder's value unchanged; 1 for the Programs folder itself; 0 when the
// folder path would not fit.
std::int32_t CreateGroup(const char* group);
// RemoveFolder's value for an empty folder; 1 or 0 for a folder with contents;
// 0 when refused.
std::int32_t DeleteGroup(const char* group);

}  // namespace tavlek::groups
