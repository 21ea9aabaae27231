// The registry of a Wine prefix, read from its text files: user.reg holds
// HKEY_CURRENT_USER and system.reg HKEY_LOCAL_MACHINE. A prefix without the
// file has no registry for that root.
#include <optional>

#include "posix/hive_files.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/environment.h"
#include "prefix/first_boot.h"
#include "prefix/registry_hive.h"
#include "services/host_table.h"
#include "system.h"

namespace tavlek::cli::sys {
namespace {

std::optional<std::string> HiveText(std::uint32_t root) {
  const char* file = root == kCurrentUser ? kHiveFiles[0] : root == kLocalMachine ? kHiveFiles[1] : nullptr;
  if (file == nullptr) return std::nullopt;
  return ReadWholeFile(prefix::WinePrefix() + "/" + file, kLargestHive, Source::kRegularFile);
}

// A prefix Wine has not booted has no registry yet, but the Programs folder
// its first boot will name (prefix/first_boot.h).
bool IsShellFoldersKey(std::uint32_t root, const std::string& key) {
  return root == kCurrentUser &&
         (prefix::hive::SameName(prefix::AnsiToUtf16(key), prefix::AnsiToUtf16(kShellFoldersKey)) ||
          prefix::hive::SameName(prefix::AnsiToUtf16(key), prefix::AnsiToUtf16(kUserShellFoldersKey)));
}

}  // namespace

bool RegistryKeyExists(std::uint32_t root, const std::string& key) {
  const auto text = HiveText(root);
  if (!text) return IsShellFoldersKey(root, key) && prefix::ProgramsFolderBeforeFirstBoot().has_value();
  return prefix::hive::HasKey(*text, prefix::AnsiToUtf16(key));
}

std::optional<std::string> ReadRegistryText(std::uint32_t root, const std::string& key, const std::string& value) {
  const auto text = HiveText(root);
  if (!text && IsShellFoldersKey(root, key) && prefix::hive::SameName(prefix::AnsiToUtf16(value), u"Programs")) {
    return prefix::ProgramsFolderBeforeFirstBoot();
  }
  if (!text) return std::nullopt;
  const std::u16string name = prefix::AnsiToUtf16(value);
  for (const prefix::hive::HiveValue& found : prefix::hive::ReadStringValues(*text, prefix::AnsiToUtf16(key))) {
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
