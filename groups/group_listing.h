// Walking the names of the groups, one name a call. Called after the set-up guard.
//
// A start call lists the Programs folder once through the host, keeps every
// entry name except the dot names (empty, or dots only) in a host string list
// in the listing's order, and hands out the first; each later call hands out
// the next name from that list, with no file-system work. The list lives in
// the walk state between calls and is replaced only by the next start.
#pragma once

#include <cstdint>

#include "tavlek.h"

namespace tavlek::groups {

// The walk in progress: the host string list it hands out from.
struct GroupWalkState {
  TavlekHandle list = 0;
  bool ended = false;
};

// The process's one walk; tests reset it to a fresh load's.
GroupWalkState& WalkState();

// Mode 1 starts a new walk; any other mode asks for the next name. 1 when a
// name was copied into `name`, which must hold the longest entry name the
// host's listing yields (at most TAVLEK_LISTING_BUFFER bytes with a
// well-behaved host); 0 otherwise, with `name` untouched. A start that finds
// no group at all returns 0.
std::int32_t GetGroupNames(char* name, std::int32_t mode);

}  // namespace tavlek::groups
