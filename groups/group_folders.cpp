#include "groups/group_folders.h"

namespace tavlek::groups {

std::int32_t CreateGroup(const char*) { return 0; }
std::int32_t DeleteGroup(const char*) { return 0; }

}  // namespace tavlek::groups
