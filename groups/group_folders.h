// Groups as folders: creating one (and telling the host about a new folder)
// and deleting one with everything in it. Called after the set-up guard and
// the Programs folder resolution.
#pragma once

#include <cstdint>

#include "tavlek.h"

namespace tavlek::groups {

// CreateFolder's value unchanged; 1 for the Programs folder itself, without
// any folder service; 0 when the folder path would not fit, also without one.
// A folder that did not exist before and exists after is reported to the host
// as TAVLEK_EVENT_GROUP_CREATED with `group` as given, whatever the result.
std::int32_t CreateGroup(const char* group);
// RemoveFolder's value for an empty folder; for a folder with contents 1 when
// the host's RemoveFolderTree succeeded, else 0. 0 without removing anything
// for the Programs folder itself, when the host vetoes (first asked with
// `group` as given; for a folder with contents asked again with its path), and
// when the folder path would not fit. Nothing is reported to the host.
std::int32_t DeleteGroup(const char* group);

}  // namespace tavlek::groups
