#include "prefix/windows_names.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "prefix/code_page.h"

namespace tavlek::prefix {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The components of a path with where each starts; a 0x5C that is the trail
// byte of a double-byte character separates nothing.
struct Component {
  std::size_t start;
  std::size_t size;
};

std::vector<Component> Components(std::string_view path) {
  std::vector<Component> components;
  std::size_t start = 0;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (IsLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < path.size()) {
      ++at;
    } else if (IsSeparator(path[at])) {
      components.push_back({start, at - start});
      start = at + 1;
    }
  }
  components.push_back({start, path.size() - start});
  return components;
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
  for (std::size_t at = 0; at < path.size(); ++at) {
    const auto byte = static_cast<unsigned char>(path[at]);
    if (IsLeadByte(byte) && at + 1 < path.size()) {
      ++at;
      continue;
    }
    if (byte < 0x20 || byte == '"' || byte == '*' || byte == '<' || byte == '>' || byte == '?' || byte == '|') {
      return false;
    }
    if (byte == ':' && at != 1) return false;
  }
  for (const Component& c : Components(path)) {
    const std::string_view name = path.substr(c.start, c.size);
    if (NamesDevice(name) || (OnlyDots(name) && name.size() > 2)) return false;
  }
  return true;
}

std::string WithoutTrailingDots(std::string_view path) {
  std::string out;
  std::size_t copied = 0;
  for (const Component& c : Components(path)) {
    std::string_view name = path.substr(c.start, c.size);
    if (!OnlyDots(name)) {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    }
    out.append(path.substr(copied, c.start - copied));
    out.append(name);
    copied = c.start + c.size;
  }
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
