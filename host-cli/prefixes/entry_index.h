// The desktop entries that name Wine prefixes, whoever wrote them, by prefix:
// every .desktop file below DATA/applications whose Exec starts the program
// through "env WINEPREFIX=...".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "menu/layout.h"
#include "prefixes/discovery.h"

namespace tavlek::prefixes {

struct PrefixEntries {
  std::vector<std::string> files;
  // The Wine of each entry of a link (below applications/wine/Programs).
  std::vector<std::vector<std::string>> wines;
};

struct EntryIndex {
  std::map<std::string, PrefixEntries> by_prefix;  // by PrefixKey
  std::vector<NamedByEntry> named;                 // each prefix as its entries spell it
};

EntryIndex IndexEntries(const menu::Place& place);

}  // namespace tavlek::prefixes
