#include "items/item_operations.h"

namespace tavlek::items {

std::int32_t ReplaceItem(TavlekHandle, const char*, const char*, const char*, const LinkFields&) { return 0; }

}  // namespace tavlek::items
