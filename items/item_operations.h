// Shortcuts as shell link files: add, replace and delete. Called after the
// set-up guard.
#pragma once

#include <cstdint>

#include "tavlek.h"

namespace tavlek::items {

struct LinkFields {
  const char* command_line;
  const char* working_directory;
  const char* icon_file;
  std::int32_t icon_index;
  char* hotkey;  // upper-cased in place when not empty
  std::int32_t show_command;
};

std::int32_t AddItem(const char* group, const char* item, const LinkFields& fields);
std::int32_t ReplaceItem(TavlekHandle caller, const char* group, const char* old_item, const char* new_item,
                         const LinkFields& fields);
std::int32_t DeleteItem(const char* group, const char* item);

}  // namespace tavlek::items
