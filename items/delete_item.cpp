#include "items/item_operations.h"

namespace tavlek::items {

std::int32_t DeleteItem(const char*, const char*) { return 0; }

}  // namespace tavlek::items
