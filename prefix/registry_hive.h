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
// expandable ones (str(2)), whose %VARIABLE%s the reader leaves to the caller.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlek::prefix::hive {

struct Value {
  std::u16string text;
  bool expandable;  // str(2): its %VARIABLE%s are still to be expanded
};

bool HasKey(std::string_view hive_text, std::u16string_view key);
// A string value as it is written, expandable or not.
std::optional<Value> ReadValue(std::string_view hive_text, std::u16string_view key, std::u16string_view value_name);
// A plain value, or an expandable one with nothing to expand.
std::optional<std::u16string> ReadString(std::string_view hive_text, std::u16string_view key,
                                         std::u16string_view value_name);

}  // namespace tavlek::prefix::hive
