/*
 * Deletes a shortcut's link file; names that give no path return 0 before a file is touched,
 * otherwise the removal's result is returned.
 */
#include "folders/group_paths.h"
#include "items/item_operations.h"
#include "platform/files.h"

namespace tavlek::items {

std::int32_t DeleteItem(const char* group, const char* item) {
  char folder_path[folders::kPathBufferSize];
  char link_path[folders::kPathBufferSize];
  if (!folders::ComposeGroupPaths(group, item, folder_path, link_path)) return 0;
  return platform::RemoveFile(link_path);
}

}  // namespace tavlek::items
