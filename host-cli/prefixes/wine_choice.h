// The Wine that a prefix's desktop entries run, first of: --wine, the
// configuration (the prefix's own `wine`, else [defaults]), $TAVLEK_WINE,
// the Wine its existing entries name, else "wine". Choosing from the entries
// keeps a Wine once chosen for every later sync that names none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "menu/menu_store.h"

namespace tavlek::prefixes {

struct WineChoice {
  std::vector<std::string> words;  // the program and its arguments
  const char* from;                // "--wine", "config", "defaults", "TAVLEK_WINE", "entries", "wine"
};

// `option` is --wine's text ("" when not given); `setting` the prefix's in
// the configuration, if any; `named_by_entries` the Wine of each of its
// entries. nullopt and `why` when --wine or $TAVLEK_WINE cannot be split.
std::optional<WineChoice> ChooseWine(const std::string& option, const config::PrefixSetting* setting,
                                     const config::Configuration& configuration,
                                     const std::vector<std::vector<std::string>>& named_by_entries, std::string* why);

// The choice for the prefix at `folder` (resolved), with the user's
// configuration and the prefix's entries among `entries`; once a run.
std::optional<WineChoice> WineOfPrefix(const std::string& option, const std::string& folder,
                                       const std::vector<menu::FoundEntry>& entries, std::string* why);

}  // namespace tavlek::prefixes
