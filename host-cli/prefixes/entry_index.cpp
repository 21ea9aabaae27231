/*
 * Reads the .desktop files below the applications folder, takes each one's owner from its keys and
 * files it under the PrefixKey of the prefix it names. The spellings are kept beside that, in the
 * form DiscoverPrefixes takes.
 */
#include "prefixes/entry_index.h"

#include "menu/desktop_file.h"
#include "menu/files.h"
#include "menu/ownership.h"

namespace tavlek::prefixes {

EntryIndex IndexEntries(const menu::Place& place) {
  EntryIndex index;
  const std::string links_root = menu::EntriesRoot(place) + "/";
  std::map<std::string, std::string> keys_of;  // a spelling's PrefixKey, found once
  for (const std::string& file : menu::FilesBelow(place.data_home + "/applications", ".desktop")) {
    const auto text = menu::ReadRegularFile(file, 1u << 20);
    if (!text) continue;
    const auto owner = menu::OwnerOfEntry(menu::ReadDesktopEntryKeys(*text));
    if (!owner) continue;
    auto [key, added] = keys_of.try_emplace(owner->prefix);
    if (added) key->second = PrefixKey(owner->prefix);
    PrefixEntries& entries = index.by_prefix[key->second];
    entries.files.push_back(file);
    // The final slash of links_root keeps out a sibling folder whose name merely begins alike.
    if (file.compare(0, links_root.size(), links_root) == 0) entries.wines.push_back(owner->wine);
    index.named.push_back({owner->prefix, owner->written_here});
  }
  return index;
}

}  // namespace tavlek::prefixes
