// The registry files of a Wine prefix, as the posix backend reads them.
#pragma once

#include <cstddef>

namespace tavlek::cli::sys {

inline constexpr const char* kHiveFiles[] = {"user.reg", "system.reg"};  // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE
// Read whole at every look; a busy prefix's system.reg is some ten megabytes.
inline constexpr std::size_t kLargestHive = 256u << 20;

}  // namespace tavlek::cli::sys
