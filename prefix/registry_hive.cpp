#include "prefix/registry_hive.h"

#include <vector>

namespace tavlek::prefix::hive {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One UTF-8 sequence at `at` as UTF-16 (bytes that are not UTF-8 pass as Latin-1).
void AppendUtf8(std::string_view text, std::size_t& at, std::u16string& out) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || at + length > text.size()) {
    out.push_back(lead);
    ++at;
    return;
  }
  char32_t code = lead & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  at += length;
  if (code >= 0x10000) {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(code));
  }
}

// The escaped text from `at` up to the unescaped `end` character; `at` is
// left after that character. nullopt when the text ends first.
std::optional<std::u16string> Unescape(std::string_view line, std::size_t& at, char end) {
  std::u16string out;
  while (at < line.size()) {
    const char c = line[at];
    if (c == end) {
      ++at;
      return out;
    }
    if (c != '\\' || at + 1 >= line.size()) {
      AppendUtf8(line, at, out);
      continue;
    }
    const char escaped = line[at + 1];
    at += 2;
    switch (escaped) {
      case 'n': out.push_back(u'\n'); break;
      case 'r': out.push_back(u'\r'); break;
      case 't': out.push_back(u'\t'); break;
      case '0': out.push_back(u'\0'); break;
      case 'x': {
        char16_t unit = 0;
        int digits = 0;
        for (; digits < 4 && at < line.size() && HexDigit(line[at]) >= 0; ++digits, ++at) {
          unit = static_cast<char16_t>(unit * 16 + HexDigit(line[at]));
        }
        if (digits == 0) return std::nullopt;
        out.push_back(unit);
        break;
      }
      default: out.push_back(static_cast<unsigned char>(escaped)); break;
    }
  }
  return std::nullopt;
}

bool SameText(std::u16string_view left, std::u16string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    char16_t a = left[i];
    char16_t b = right[i];
    if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 0x20);
    if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 0x20);
    if (a != b) return false;
  }
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::u16string> SectionKey(std::string_view line) {
  if (line.empty() || line[0] != '[') return std::nullopt;
  std::size_t at = 1;
  return Unescape(line, at, ']');
}

// The string value that a value line holds, if it is one.
std::optional<HiveValue> StringValueLine(std::string_view line) {
  std::size_t at = 0;
  HiveValue value;
  if (line.substr(0, 2) == "@=") {
    at = 1;
  } else if (!line.empty() && line[0] == '"') {
    at = 1;
    auto parsed = Unescape(line, at, '"');
    if (!parsed) return std::nullopt;
    value.name = std::move(*parsed);
  } else {
    return std::nullopt;
  }
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  std::string_view rest = line.substr(at + 1);
  if (rest.substr(0, 7) == "str(2):") {
    value.expandable = true;
    rest.remove_prefix(7);
  }
  if (rest.empty() || rest[0] != '"') return std::nullopt;
  std::size_t value_at = 1;
  auto text = Unescape(rest, value_at, '"');
  if (!text) return std::nullopt;
  value.text = std::move(*text);
  return value;
}

}  // namespace

bool HasKey(std::string_view hive_text, std::u16string_view key) {
  for (std::string_view line : Lines(hive_text)) {
    if (auto section = SectionKey(line); section && SameText(*section, key)) return true;
  }
  return false;
}

std::vector<HiveValue> ReadStringValues(std::string_view hive_text, std::u16string_view key) {
  return std::move(ReadStringValuesOfKeys(hive_text, {key})[0]);
}

std::vector<std::vector<HiveValue>> ReadStringValuesOfKeys(std::string_view hive_text,
                                                           const std::vector<std::u16string_view>& keys) {
  std::vector<std::vector<HiveValue>> values(keys.size());
  std::vector<bool> in_key(keys.size(), false);
  bool in_any = false;
  for (std::string_view line : Lines(hive_text)) {
    if (auto section = SectionKey(line)) {
      in_any = false;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        in_key[i] = SameText(*section, keys[i]);
        in_any = in_any || in_key[i];
      }
      continue;
    }
    if (!in_any) continue;
    auto value = StringValueLine(line);
    if (!value) continue;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (in_key[i]) values[i].push_back(*value);
    }
  }
  return values;
}

std::optional<std::u16string> ReadString(std::string_view hive_text, std::u16string_view key,
                                         std::u16string_view value_name) {
  for (const HiveValue& value : ReadStringValues(hive_text, key)) {
    if (!SameText(value.name, value_name)) continue;
    if (value.expandable && value.text.find(u'%') != std::u16string::npos) return std::nullopt;
    return value.text;
  }
  return std::nullopt;
}

bool SameName(std::u16string_view left, std::u16string_view right) {
  return SameText(left, right);
}

}  // namespace tavlek::prefix::hive
