// The prefix's registry files as this process reads them: each file is
// streamed once for every key that anyone here reads from it (a prefix's
// user.reg runs to megabytes), and read again when it may no longer be the
// file read: another inode, size, modification or change time (one stat at
// each ask tells), or a change too recent at the read for a later one to be
// told by its time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prefix/registry_hive.h"

namespace tavlek::prefix::registry {

// Keys that every later read of a file of this name ("user.reg") gathers too.
void GatherKeys(std::string_view file_name, const std::vector<std::u16string_view>& keys);

// The string values of the key in the file, in file order; nullopt when no
// section line names it, or the file is missing, no regular file, or larger
// than a registry file can be.
std::optional<std::vector<hive::HiveValue>> KeyValues(const std::string& path, std::u16string_view key);

// The same for several keys at one ask; `has_text`, when given, says
// whether the file was read and held any text at all.
std::vector<std::optional<std::vector<hive::HiveValue>>> KeysValues(const std::string& path,
                                                                    const std::vector<std::u16string_view>& keys,
                                                                    bool* has_text = nullptr);

}  // namespace tavlek::prefix::registry
