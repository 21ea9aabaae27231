#include "groups/group_listing.h"

namespace tavlek::groups {

std::int32_t GetGroupNames(char*, std::int32_t) { return 0; }

}  // namespace tavlek::groups
