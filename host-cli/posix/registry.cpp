// The registry of a Wine prefix, read from its text files: user.reg holds
// HKEY_CURRENT_USER and system.reg HKEY_LOCAL_MACHINE. A prefix without the
// file has no registry for that root.
#include <optional>

#include "posix/hive_files.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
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

}  // namespace

bool RegistryKeyExists(std::uint32_t root, const std::string& key) {
  const auto text = HiveText(root);
  return text && prefix::hive::HasKey(*text, prefix::AnsiToUtf16(key));
}

namespace {

// The environment of the prefix's user, as Wine gives it to a process: the
// user's volatile environment, then the user's own variables.
std::optional<std::u16string> UserVariable(const std::string& user_hive, std::u16string_view name) {
  for (const char16_t* key : {u"Volatile Environment", u"Environment"}) {
    if (auto value = prefix::hive::ReadString(user_hive, key, name)) return value;
  }
  return std::nullopt;
}

// %NAME% replaced as Windows expands a REG_EXPAND_SZ value; nullopt when a
// name is unknown, or its value would need expanding again.
std::optional<std::u16string> Expanded(const std::u16string& text) {
  const auto user_hive = HiveText(kCurrentUser);
  if (!user_hive) return std::nullopt;
  std::u16string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto start = text.find(u'%', at);
    if (start == std::u16string::npos) {
      out.append(text, at, std::u16string::npos);
      break;
    }
    const auto end = text.find(u'%', start + 1);
    if (end == std::u16string::npos) return std::nullopt;
    out.append(text, at, start - at);
    const auto value = UserVariable(*user_hive, std::u16string_view(text).substr(start + 1, end - start - 1));
    if (!value || value->find(u'%') != std::u16string::npos) return std::nullopt;
    out += *value;
    at = end + 1;
  }
  return out;
}

}  // namespace

std::optional<std::string> ReadRegistryText(std::uint32_t root, const std::string& key, const std::string& value) {
  const auto text = HiveText(root);
  if (!text) return std::nullopt;
  auto found = prefix::hive::ReadValue(*text, prefix::AnsiToUtf16(key), prefix::AnsiToUtf16(value));
  if (!found) return std::nullopt;
  if (found->expandable) {
    auto expanded = Expanded(found->text);
    if (!expanded) return std::nullopt;
    found->text = std::move(*expanded);
  }
  return prefix::Utf16ToAnsi(found->text);
}

}  // namespace tavlek::cli::sys
