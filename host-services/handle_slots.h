// The string-list, listing and scratch slots of the host table, over the
// context's HandleSpace.
#pragma once

#include "tavlek.h"

namespace tavlek::cli {

void FillHandleSlots(TavlekHostServices& table);

}  // namespace tavlek::cli
