// An existing shortcut rewritten: its link file loaded and resolved, the same
// fields as an add set over what it held, and the result saved under the
// item's new name.
#include <vector>

#include "host/host_services.h"
#include "items/item_operations.h"
#include "items/link_paths.h"
#include "items/shell_link_writer.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tavlek::items {
namespace {

struct ReplacePaths {
  LinkPath old_link;
  LinkPath new_link;
  bool renamed;  // the item names differ apart from letter case
};

// Under a new name the old link file goes before the save, so that two names
// of one file (Notepad, Notepad.lnk) end with the file in place. Its bytes are
// kept first and written back if the save fails: a failed replace never loses
// the item. Without a copy nothing is deleted and the replace fails.
bool SaveUnderNewName(platform::PersistFile& persist, const ReplacePaths& paths) {
  if (!paths.renamed) return persist.Save(paths.new_link.wide, /*remember=*/false) == platform::kOk;
  std::vector<unsigned char> old_bytes;
  if (!platform::ReadWholeFile(paths.old_link.path, &old_bytes)) return false;
  platform::RemoveFile(paths.old_link.path);
  if (persist.Save(paths.new_link.wide, /*remember=*/false) == platform::kOk) return true;
  platform::WriteWholeFile(paths.old_link.path, old_bytes);
  return false;
}

bool RewriteLink(platform::ShellLink& link, platform::PersistFile& persist, platform::WindowHandle owner,
                 const ReplacePaths& paths, const LinkContent& content) {
  if (persist.Load(paths.old_link.wide, platform::kReadOnly) != platform::kOk) return false;
  // The shell may show its own dialog, owned by the host's window.
  if (link.Resolve(owner, platform::kResolveAnyMatch) != platform::kOk) return false;
  WriteShellLink(link, content);
  return SaveUnderNewName(persist, paths);
}

// Both references are given back, the persist reference first.
bool ReplaceThroughLinkObject(platform::WindowHandle owner, const ReplacePaths& paths, const LinkContent& content) {
  platform::InitializeCom();
  platform::ShellLink* link = nullptr;
  if (platform::CreateShellLink(&link) != platform::kOk) return false;
  platform::PersistFile* persist = nullptr;
  if (QueryPersistFile(*link, &persist) != platform::kOk) {
    link->Release();
    return false;
  }
  const bool saved = RewriteLink(*link, *persist, owner, paths, content);
  persist->Release();
  link->Release();
  return saved;
}

}  // namespace

std::int32_t ReplaceItem(TavlekHandle caller, const char* group, const char* old_item, const char* new_item,
                         const LinkFields& fields) {
  const platform::WindowHandle owner = host::WindowForHandle(caller);
  ReplacePaths paths;
  if (!ComposeLinkPath(group, old_item, &paths.old_link)) return 0;
  if (!ComposeLinkPath(group, new_item, &paths.new_link)) return 0;
  // Compared as the caller named them, not as composed.
  paths.renamed = platform::CompareTextIgnoringCase(old_item, new_item) != 0;
  if (!platform::AnyFileMatches(paths.old_link.path)) return 0;
  LinkContent content;
  if (!PrepareLinkContent(fields, &content)) return 0;
  if (!ReplaceThroughLinkObject(owner, paths, content)) return 0;
  host::RecordEvent(TAVLEK_EVENT_ITEM_REPLACED, group, old_item);
  return 1;
}

}  // namespace tavlek::items
