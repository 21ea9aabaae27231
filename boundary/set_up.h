// What set-up leaves behind besides the parts' own state: whether a host table
// is bound (the guard of every export) and the stored group type.
#pragma once

#include <cstdint>

namespace tavlek::boundary {

struct SetUpState {
  bool done = false;            // TavlekSetup has bound a table
  std::int32_t group_type = 1;  // stored by TavlekDefGroupType, read by no operation
};

// The process's one state; tests reset it to a fresh load's.
SetUpState& SetUp();

}  // namespace tavlek::boundary
