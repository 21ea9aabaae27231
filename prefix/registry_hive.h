// Reading string values from the text of a Wine registry file (user.reg holds
// HKEY_CURRENT_USER, system.reg HKEY_LOCAL_MACHINE). The format, as a prefix
// holds it:
//
//   [Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders] 1700000000
//   #time=1d9...
//   "Programs"="C:\\users\\me\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
//   "Cache"=str(2):"%USERPROFILE%\\AppData\\Local\\Microsoft\\Windows\\INetCache"
//   @="the default value"
//
// Inside quotes a backslash escapes: \\ \" \n \r \t \0, and \xHHHH is one
// UTF-16 unit (up to four hex digits). Keys and value names compare without
// regard to letter case. Only string values are read: plain ones, and
// expandable ones (str(2)) that hold no %VARIABLE% to expand.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::prefix::hive {

// The largest registry file anyone reads whole; a busy prefix's system.reg is
// some ten megabytes.
inline constexpr std::size_t kLargestHiveFile = 256u << 20;

struct HiveValue {
  std::u16string name;  // empty for the default value
  std::u16string text;  // as written: an expandable value keeps its %VARIABLE%s
  bool expandable = false;
};

bool HasKey(std::string_view hive_text, std::u16string_view key);
// The key a section line names ("[...]" up to its closing bracket),
// unescaped; nullopt for any other line.
std::optional<std::u16string> SectionKeyOf(std::string_view line);
// Every string value of the key, in file order.
std::vector<HiveValue> ReadStringValues(std::string_view hive_text, std::u16string_view key);
// The same for several keys in one pass over the text: entry i is what
// ReadStringValues gives for keys[i].
std::vector<std::vector<HiveValue>> ReadStringValuesOfKeys(std::string_view hive_text,
                                                           const std::vector<std::u16string_view>& keys);
// ReadStringValuesOfKeys for text that comes a block at a time (a prefix's
// user.reg runs to megabytes, and is read once for every key wanted from
// it): each block holds whole lines, each ending in '\n' but perhaps the
// text's last. It also tells which keys some section line named, as HasKey.
class KeyValuesReader {
 public:
  explicit KeyValuesReader(std::vector<std::u16string> keys);
  ~KeyValuesReader();
  KeyValuesReader(const KeyValuesReader&) = delete;
  KeyValuesReader& operator=(const KeyValuesReader&) = delete;

  void Feed(std::string_view whole_lines);
  const std::vector<std::u16string>& keys() const { return keys_; }
  // Entry i for keys()[i].
  std::vector<std::vector<HiveValue>>& values() { return values_; }
  const std::vector<char>& named() const { return named_; }

 private:
  class Matcher;
  std::vector<std::u16string> keys_;
  std::vector<std::u16string_view> views_;
  std::unique_ptr<Matcher> matcher_;
  std::vector<std::vector<HiveValue>> values_;
  std::vector<char> in_key_;
  std::vector<char> named_;
  bool in_any_ = false;
};

std::optional<std::u16string> ReadString(std::string_view hive_text, std::u16string_view key,
                                         std::u16string_view value_name);

// Names compare as the registry compares them: ASCII letters without regard to case.
bool SameName(std::u16string_view left, std::u16string_view right);

}  // namespace tavlek::prefix::hive
