// The registry files of a Wine prefix, as the posix backend reads them.
#pragma once

#include <cstddef>

#include "prefix/registry_hive.h"

namespace tavlek::cli::sys {

inline constexpr const char* kHiveFiles[] = {"user.reg", "system.reg"};  // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE
// The largest registry file read.
inline constexpr std::size_t kLargestHive = prefix::hive::kLargestHiveFile;

}  // namespace tavlek::cli::sys
