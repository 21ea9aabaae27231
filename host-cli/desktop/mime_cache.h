// The desktop's MIME cache of a folder of entries, refreshed after entries
// that name file types went: update-desktop-database, where it is installed,
// run as a program (never through a shell).
#pragma once

#include <string>

namespace tavlek::cli {

// "refreshed", "not installed", or why it failed.
std::string RefreshMimeCache(const std::string& applications_folder);

}  // namespace tavlek::cli
