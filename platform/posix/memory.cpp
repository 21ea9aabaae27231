/*
 * Allocates zero-filled blocks with calloc, which gives null when it fails.
 */
#include "platform/memory.h"

#include <cstdlib>

namespace tavlek::platform {

char* AllocateLifetimeBlock(std::size_t size) {
  return static_cast<char*>(std::calloc(1, size));
}

}  // namespace tavlek::platform
