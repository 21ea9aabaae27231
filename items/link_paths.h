// An item's link path in the two forms a shortcut operation needs: the ANSI
// path of the file services and the wide path that the link object loads from
// and saves to.
#pragma once

#include "folders/group_paths.h"
#include "platform/text.h"

namespace tavlek::items {

// Wide characters, terminator included, that the link object is given.
inline constexpr int kWidePathCapacity = 260;

struct LinkPath {
  char path[folders::kPathBufferSize];
  platform::WideChar wide[kWidePathCapacity];
};

// Composes the item's link path in `group` (folders/group_paths.h) and its
// wide form. False when either does not fit: such a path is refused, never
// shortened.
bool ComposeLinkPath(const char* group, const char* item, LinkPath* link);

}  // namespace tavlek::items
