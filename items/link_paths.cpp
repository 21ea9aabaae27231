/*
 * Composes an item's ANSI link path, then widens that same text, so both forms name one file.
 */
#include "items/link_paths.h"

namespace tavlek::items {

bool ComposeLinkPath(const char* group, const char* item, LinkPath* link) {
  char folder_path[folders::kPathBufferSize];
  if (!folders::ComposeGroupPaths(group, item, folder_path, link->path)) return false;
  return platform::AnsiToWide(link->path, link->wide, kWidePathCapacity) != 0;
}

}  // namespace tavlek::items
