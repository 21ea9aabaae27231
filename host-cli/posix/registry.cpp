// The registry of a Wine prefix, read from its text files: user.reg holds
// HKEY_CURRENT_USER and system.reg HKEY_LOCAL_MACHINE. A prefix without the
// file has no registry for that root.
#include <optional>

#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/registry_hive.h"
#include "services/host_table.h"
#include "system.h"

namespace tavlek::cli::sys {
namespace {

constexpr std::size_t kLargestHive = 256u << 20;  // a busy prefix's system.reg is some ten megabytes

std::optional<std::string> HiveText(std::uint32_t root) {
  const char* file = root == kCurrentUser ? "user.reg" : root == kLocalMachine ? "system.reg" : nullptr;
  if (file == nullptr) return std::nullopt;
  return ReadWholeFile(prefix::WinePrefix() + "/" + file, kLargestHive, Source::kRegularFile);
}

}  // namespace

bool RegistryKeyExists(std::uint32_t root, const std::string& key) {
  const auto text = HiveText(root);
  return text && prefix::hive::HasKey(*text, prefix::AnsiToUtf16(key));
}

std::optional<std::string> ReadRegistryText(std::uint32_t root, const std::string& key, const std::string& value) {
  const auto text = HiveText(root);
  if (!text) return std::nullopt;
  const auto found = prefix::hive::ReadString(*text, prefix::AnsiToUtf16(key), prefix::AnsiToUtf16(value));
  if (!found) return std::nullopt;
  return prefix::Utf16ToAnsi(*found);
}

}  // namespace tavlek::cli::sys
