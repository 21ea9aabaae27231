// --create-prefix with a Wine at hand: the prefix is made by that Wine's own
// `wineboot --init`, so that it is one Wine uses as it is (its registry, its
// user's folders, the Programs folder Wine's programs look in). Without a
// Wine the caller makes the bare folder, as before.
#pragma once

#include <optional>
#include <string>

namespace tavlek::prefixes {

// When `folder` holds no prefix and the Wine chosen for it (`wine_option`
// being --wine's text) can be started, runs its wineboot --init there and
// waits for the registry files it writes. nullopt when it made the prefix or
// had nothing to do (a prefix is there, or no Wine is at hand); else why
// wineboot failed.
std::optional<std::string> MakePrefixWithWine(const std::string& folder, const std::string& wine_option);

}  // namespace tavlek::prefixes
