// A new shortcut: the group made sure of, a fresh link object filled in and
// saved to the item's link path.
#include "groups/group_folders.h"
#include "host/host_services.h"
#include "items/item_operations.h"
#include "items/link_paths.h"
#include "items/shell_link_writer.h"

namespace tavlek::items {
namespace {

// Saves through the object's IPersistFile, whose reference is given back
// before returning. An existing file at the path is replaced.
bool SaveLink(platform::ShellLink& link, const LinkPath& link_path) {
  platform::PersistFile* persist = nullptr;
  if (QueryPersistFile(link, &persist) != platform::kOk) return false;
  const bool saved = persist->Save(link_path.wide, /*remember=*/false) == platform::kOk;
  persist->Release();
  return saved;
}

}  // namespace

std::int32_t AddItem(const char* group, const char* item, const LinkFields& fields) {
  // A missing group is created (and reported) before the link exists; when it
  // cannot be, the save fails.
  groups::CreateGroup(group);
  LinkPath link_path;
  if (!ComposeLinkPath(group, item, &link_path)) return 0;
  LinkContent content;
  if (!PrepareLinkContent(fields, &content)) return 0;

  // COM stays initialised on the host's thread from now on.
  platform::InitializeCom();
  platform::ShellLink* link = nullptr;
  if (platform::CreateShellLink(&link) != platform::kOk) return 0;
  WriteShellLink(*link, content);
  const bool saved = SaveLink(*link, link_path);
  link->Release();
  if (!saved) return 0;
  host::RecordEvent(TAVLEK_EVENT_ITEM_ADDED, group, item);
  return 1;
}

}  // namespace tavlek::items
