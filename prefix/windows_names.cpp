#include "prefix/windows_names.h"

#include <cstring>

#include "prefix/code_page.h"

namespace tavlek::prefix {

bool IsValidWindowsPath(std::string_view path) {
  for (std::size_t at = 0; at < path.size(); ++at) {
    const auto byte = static_cast<unsigned char>(path[at]);
    if (IsLeadByte(byte) && at + 1 < path.size()) {
      ++at;
      continue;
    }
    if (byte < 0x20 || std::strchr("\"*<>?|", byte) != nullptr) return false;
    if (byte == ':' && at != 1) return false;
  }
  return true;
}

std::string WithoutTrailingDots(std::string_view path) {
  std::size_t component = 0;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (IsLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < path.size()) {
      ++at;
    } else if (path[at] == '\\' || path[at] == '/') {
      component = at + 1;
    }
  }
  const std::string_view name = path.substr(component);
  if (name.find_first_not_of('.') == std::string_view::npos) return std::string(path);
  std::size_t end = path.size();
  while (end > component && (path[end - 1] == '.' || path[end - 1] == ' ')) --end;
  return std::string(path.substr(0, end));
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
