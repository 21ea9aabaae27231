// Process memory that lives until the process ends.
#pragma once

#include <cstddef>

namespace tavlek::platform {

// A zero-filled block of `size` bytes, held for the life of the process and
// never given back (on Windows: global memory, moveable, locked once).
// nullptr when none can be had.
char* AllocateLifetimeBlock(std::size_t size);

}  // namespace tavlek::platform
