#include "prefix/environment.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/registry_files.h"
#include "prefix/registry_hive.h"

namespace tavlek::prefix {
namespace {

using Variables = std::vector<std::pair<std::u16string, std::u16string>>;

constexpr char16_t kSystemEnvironmentKey[] = u"System\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr char16_t kUserEnvironmentKey[] = u"Environment";
constexpr char16_t kVolatileEnvironmentKey[] = u"Volatile Environment";
constexpr char16_t kCurrentVersionKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion";
constexpr char16_t kWindowsNtKey[] = u"Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr char16_t kProfileListKey[] = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// What tells a changed file: its modification time in nanoseconds and its
// size; {-1, -1} when there is no file.
using Stamp = std::pair<std::int64_t, std::int64_t>;
Stamp StampOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return {-1, -1};
  return {static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, info.st_size};
}

std::optional<std::u16string> Find(const Variables& variables, std::u16string_view name) {
  for (const auto& [key, value] : variables) {
    if (hive::SameName(key, name)) return value;
  }
  return std::nullopt;
}

void Set(Variables& variables, std::u16string_view name, std::u16string value) {
  for (auto& [key, old] : variables) {
    if (hive::SameName(key, name)) {
      old = std::move(value);
      return;
    }
  }
  variables.emplace_back(std::u16string(name), std::move(value));
}

std::u16string Expand(const Variables& variables, std::u16string_view text) {
  std::u16string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(u'%', at);
    const std::size_t close = open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(at, open - at));
    const auto value = close > open + 1 ? Find(variables, text.substr(open + 1, close - open - 1)) : std::nullopt;
    out.append(value ? std::u16string_view(*value) : text.substr(open, close - open + 1));
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

// The keys the environment reads from one registry file, asked at once.
class Hive {
 public:
  Hive(const std::string& path, const std::vector<std::u16string_view>& keys) {
    auto values = registry::KeysValues(path, keys, &has_text_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      read_.emplace(std::u16string(keys[i]), std::move(values[i]).value_or(std::vector<hive::HiveValue>()));
    }
  }

  const std::vector<hive::HiveValue>& ValuesOf(std::u16string_view key) const { return read_.at(std::u16string(key)); }
  bool empty() const { return !has_text_; }

 private:
  bool has_text_ = false;
  std::map<std::u16string, std::vector<hive::HiveValue>> read_;
};

std::optional<std::u16string> Value(const Hive& hive, std::u16string_view key, std::u16string_view name) {
  for (const hive::HiveValue& value : hive.ValuesOf(key)) {
    if (hive::SameName(value.name, name)) return value.text;
  }
  return std::nullopt;
}

// A key's values, the plain ones first and then the expandable ones, as the
// system applies them.
void Apply(Variables& variables, const Hive& hive, std::u16string_view key) {
  const std::vector<hive::HiveValue>& values = hive.ValuesOf(key);
  for (const hive::HiveValue& value : values) {
    if (!value.expandable && !value.name.empty()) Set(variables, value.name, value.text);
  }
  for (const hive::HiveValue& value : values) {
    if (value.expandable && !value.name.empty()) Set(variables, value.name, Expand(variables, value.text));
  }
}

std::u16string LinuxUserName() {
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return Utf8ToUtf16(user);
  if (const passwd* entry = ::getpwuid(::getuid())) return Utf8ToUtf16(entry->pw_name);
  return u"user";
}

// Every key the environment reads, gathered by the first read of each file
// (whoever asks first).
const std::vector<std::u16string_view> kSystemKeys{kWindowsNtKey, kProfileListKey, kCurrentVersionKey,
                                                   kSystemEnvironmentKey};
const std::vector<std::u16string_view> kUserKeys{kVolatileEnvironmentKey, kUserEnvironmentKey};
[[maybe_unused]] const bool gathered =
    (registry::GatherKeys("system.reg", kSystemKeys), registry::GatherKeys("user.reg", kUserKeys), true);

Variables Build(const std::string& system_path, const std::string& user_path) {
  const Hive system(system_path, kSystemKeys);
  const Hive user(user_path, kUserKeys);
  Variables v;
  // What a fresh prefix defines, taken from its registry files where they say it.
  const std::u16string root = Value(system, kWindowsNtKey, u"SystemRoot").value_or(u"C:\\windows");
  Set(v, u"SystemRoot", root);
  Set(v, u"windir", root);
  Set(v, u"SystemDrive", root.substr(0, 2));
  const std::u16string data = Value(system, kProfileListKey, u"ProgramData").value_or(u"C:\\ProgramData");
  Set(v, u"ALLUSERSPROFILE", data);
  Set(v, u"ProgramData", data);
  Set(v, u"PUBLIC", Value(system, kProfileListKey, u"Public").value_or(u"C:\\users\\Public"));
  const std::u16string files = Value(system, kCurrentVersionKey, u"ProgramFilesDir").value_or(u"C:\\Program Files");
  const std::u16string common =
      Value(system, kCurrentVersionKey, u"CommonFilesDir").value_or(files + u"\\Common Files");
  // A 32-bit program of a 64-bit prefix is given the (x86) folders as its own.
  const auto files_x86 = Value(system, kCurrentVersionKey, u"ProgramFilesDir (x86)");
  if (files_x86) {
    const std::u16string common_x86 =
        Value(system, kCurrentVersionKey, u"CommonFilesDir (x86)").value_or(*files_x86 + u"\\Common Files");
    Set(v, u"ProgramFiles", *files_x86);
    Set(v, u"ProgramFiles(x86)", *files_x86);
    Set(v, u"ProgramW6432", files);
    Set(v, u"CommonProgramFiles", common_x86);
    Set(v, u"CommonProgramFiles(x86)", common_x86);
    Set(v, u"CommonProgramW6432", common);
  } else {
    Set(v, u"ProgramFiles", files);
    Set(v, u"CommonProgramFiles", common);
  }
  const std::u16string name = Value(user, kVolatileEnvironmentKey, u"USERNAME").value_or(LinuxUserName());
  const std::u16string profile = u"C:\\users\\" + name;
  Set(v, u"USERNAME", name);
  Set(v, u"USERPROFILE", profile);
  Set(v, u"HOMEDRIVE", u"C:");
  Set(v, u"HOMEPATH", profile.substr(2));
  Set(v, u"APPDATA", profile + u"\\AppData\\Roaming");
  Set(v, u"LOCALAPPDATA", profile + u"\\AppData\\Local");

  Apply(v, system, kSystemEnvironmentKey);
  Apply(v, user, kVolatileEnvironmentKey);
  if (user.empty()) {  // what a fresh prefix's user.reg would set
    Set(v, u"TEMP", profile + u"\\Temp");
    Set(v, u"TMP", profile + u"\\Temp");
  }
  Apply(v, user, kUserEnvironmentKey);
  return v;
}

// The variables of the prefix in use, built again when its registry files change.
const Variables& Current() {
  static std::string prefix;
  static Stamp system_stamp{-2, -2};
  static Stamp user_stamp{-2, -2};
  static Variables variables;
  const std::string now = WinePrefix();
  const Stamp system_now = StampOf(now + "/system.reg");
  const Stamp user_now = StampOf(now + "/user.reg");
  if (now != prefix || system_now != system_stamp || user_now != user_stamp) {
    variables = Build(now + "/system.reg", now + "/user.reg");
    prefix = now;
    system_stamp = system_now;
    user_stamp = user_now;
  }
  return variables;
}

}  // namespace

namespace testing {
std::optional<std::u16string> EnvironmentValue(std::u16string_view name) {
  return Find(Current(), name);
}
}  // namespace testing

std::u16string ExpandEnvironmentText(std::u16string_view text) {
  if (text.find(u'%') == std::u16string_view::npos) return std::u16string(text);
  return Expand(Current(), text);
}

}  // namespace tavlek::prefix
