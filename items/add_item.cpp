#include "items/item_operations.h"

namespace tavlek::items {

std::int32_t AddItem(const char*, const char*, const LinkFields&) { return 0; }

}  // namespace tavlek::items
