// --create-prefix: a prefix Wine uses as it is. With a Wine at hand it is
// made by that Wine's own `wineboot --init` (its registry, its user's
// folders, the Programs folder Wine's programs look in); without one it is
// the bare folder with the Programs folder Wine's first boot will name
// (prefix/first_boot.h), where the shortcuts then go.
#pragma once

#include <optional>
#include <string>

namespace tavlek::prefixes {

// When `folder` holds no prefix: with the Wine chosen for it (`wine_option`
// being --wine's text) runs its wineboot --init there and waits for the
// registry files it writes; without one makes that Programs folder (and so
// drive_c). nullopt when it made the prefix or had nothing to do; else why
// it could not.
std::optional<std::string> MakePrefixWithWine(const std::string& folder, const std::string& wine_option);

}  // namespace tavlek::prefixes
