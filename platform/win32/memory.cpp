#include "platform/memory.h"

#include <windows.h>

namespace tavlek::platform {

char* AllocateLifetimeBlock(std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return nullptr;
  return static_cast<char*>(GlobalLock(block));  // never unlocked: it lives with the process
}

}  // namespace tavlek::platform
