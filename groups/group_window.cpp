#include "groups/group_window.h"

namespace tavlek::groups {

std::int32_t ShowGroup(const char*, std::int32_t) { return 0; }

}  // namespace tavlek::groups
