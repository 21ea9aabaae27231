// The registry of a Wine prefix, read from its text files: user.reg holds
// HKEY_CURRENT_USER and system.reg HKEY_LOCAL_MACHINE. A prefix without the
// file has no registry for that root.
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "host-services/host_table.h"
#include "host-services/posix/hive_files.h"
#include "host-services/system.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/environment.h"
#include "prefix/first_boot.h"
#include "prefix/registry_files.h"
#include "prefix/registry_hive.h"

namespace tavlek::cli::sys {
namespace {

std::optional<std::vector<prefix::hive::HiveValue>> KeyValues(std::uint32_t root, const std::string& key) {
  const char* file = root == kCurrentUser ? kHiveFiles[0] : root == kLocalMachine ? kHiveFiles[1] : nullptr;
  if (file == nullptr) return std::nullopt;
  return prefix::registry::KeyValues(prefix::WinePrefix() + "/" + file, prefix::AnsiToUtf16(key));
}

std::u16string Wide(const char* ascii) {
  return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The keys the host reads, gathered by the first read of user.reg with the
// environment's.
[[maybe_unused]] const bool gathered =
    (prefix::registry::GatherKeys(kHiveFiles[0], {Wide(kShellFoldersKey), Wide(kUserShellFoldersKey)}), true);

// A prefix Wine has not booted has no user.reg yet, but the Programs folder
// its first boot will name (prefix/first_boot.h).
bool BeforeFirstBoot(std::uint32_t root, const std::string& key) {
  if (root != kCurrentUser) return false;
  const std::u16string wide = prefix::AnsiToUtf16(key);
  if (!prefix::hive::SameName(wide, Wide(kShellFoldersKey)) &&
      !prefix::hive::SameName(wide, Wide(kUserShellFoldersKey))) {
    return false;
  }
  struct stat info;
  return ::stat((prefix::WinePrefix() + "/" + kHiveFiles[0]).c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

bool RegistryKeyExists(std::uint32_t root, const std::string& key) {
  if (BeforeFirstBoot(root, key)) return prefix::ProgramsFolderBeforeFirstBoot().has_value();
  return KeyValues(root, key).has_value();
}

std::optional<std::string> ReadRegistryText(std::uint32_t root, const std::string& key, const std::string& value) {
  if (BeforeFirstBoot(root, key)) {
    if (!prefix::hive::SameName(prefix::AnsiToUtf16(value), u"Programs")) return std::nullopt;
    return prefix::ProgramsFolderBeforeFirstBoot();
  }
  const auto values = KeyValues(root, key);
  if (!values) return std::nullopt;
  const std::u16string name = prefix::AnsiToUtf16(value);
  for (const prefix::hive::HiveValue& found : *values) {
    if (!prefix::hive::SameName(found.name, name)) continue;
    if (!found.expandable) return prefix::Utf16ToAnsi(found.text);
    // Expanded in the prefix's environment, as Windows expands REG_EXPAND_SZ;
    // a variable the prefix does not define leaves no usable path.
    const std::u16string expanded = prefix::ExpandEnvironmentText(found.text);
    if (expanded.find(u'%') != std::u16string::npos) return std::nullopt;
    return prefix::Utf16ToAnsi(expanded);
  }
  return std::nullopt;
}

}  // namespace tavlek::cli::sys
