// Everything the library remembers, process-wide, from load to unload.
// Nothing releases it; the host's calls never overlap, so nothing guards it.
#pragma once

#include <cstdint>

#include "tavlek.h"

namespace tavlek {

struct ProcessState {
  TavlekHostServices host{};      // the library's own copy of the host's table
  bool set_up_done = false;       // TavlekSetup has bound a table
  std::int32_t use_registry = 0;  // non-zero: ask the host's registry for the Programs folder
  std::int32_t group_type = 1;    // stored by TavlekDefGroupType, read by no operation

  char* programs_folder_path = nullptr;  // 262-byte block; ends in a backslash once resolved
  bool programs_folder_resolved = false;
  bool programs_folder_usable = false;  // false when it could not be found or did not fit

  TavlekHandle group_list = 0;  // host string list of the current group walk
  bool group_list_ended = false;
};

ProcessState& State();

}  // namespace tavlek
