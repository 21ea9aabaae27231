#include "prefix/windows_names.h"

#include <cctype>
#include <cstring>

#include "prefix/code_page.h"

namespace tavlek::prefix {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Calls `each` with every component of a path, in order, as a view into it
// (no allocation: every path the library maps passes here); a 0x5C that is
// the trail byte of a double-byte character separates nothing.
template <typename Each>
void ForEachComponent(std::string_view path, Each each) {
  const bool double_byte = HasLeadBytes();
  std::size_t start = 0;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (double_byte && IsLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < path.size()) {
      ++at;
    } else if (IsSeparator(path[at])) {
      each(path.substr(start, at - start));
      start = at + 1;
    }
  }
  each(path.substr(start));
}

bool OnlyDots(std::string_view name) {
  return !name.empty() && name.find_first_not_of('.') == std::string_view::npos;
}

bool SameLetters(std::string_view text, const char* word) {
  if (text.size() != std::strlen(word)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

}  // namespace

bool NamesDevice(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (base.size() < 3 || base.size() > 7) return false;  // no device name has another length: most names stop here
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (SameLetters(base, device)) return true;
  }
  if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
  return SameLetters(base.substr(0, 3), "COM") || SameLetters(base.substr(0, 3), "LPT");
}

bool IsValidWindowsPath(std::string_view path) {
  const bool double_byte = HasLeadBytes();
  for (std::size_t at = 0; at < path.size(); ++at) {
    const auto byte = static_cast<unsigned char>(path[at]);
    if (double_byte && IsLeadByte(byte) && at + 1 < path.size()) {
      ++at;
      continue;
    }
    if (byte < 0x20 || byte == '"' || byte == '*' || byte == '<' || byte == '>' || byte == '?' || byte == '|') {
      return false;
    }
    if (byte == ':' && at != 1) return false;
  }
  bool valid = true;
  ForEachComponent(path, [&](std::string_view name) {
    valid = valid && !NamesDevice(name) && !(OnlyDots(name) && name.size() > 2);
  });
  return valid;
}

std::string WithoutTrailingDots(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  ForEachComponent(path, [&](std::string_view name) {
    const std::size_t start = static_cast<std::size_t>(name.data() - path.data());
    if (!OnlyDots(name)) {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    }
    if (start > 0) out.push_back(path[start - 1]);  // the separator before it, as written
    out.append(name);
  });
  return out;
}

bool EndsInSeparator(std::string_view path) {
  if (path.empty()) return false;
  const char last = path.back();
  if (last != '\\' && last != '/') return false;
  // Under 932 a final 0x5C may be the trail byte of a double-byte character.
  bool separator = false;
  for (std::size_t at = 0; at < path.size(); ++at) {
    separator = path[at] == '\\' || path[at] == '/';
    if (IsLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < path.size()) {
      ++at;
      separator = false;
    }
  }
  return separator;
}

}  // namespace tavlek::prefix
