#include "host-services/windows_path.h"

#include <cctype>
#include <cstring>

#include "host-services/system.h"

namespace tavlek::cli::paths {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The pieces between separators, stepping over double-byte characters whole.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  const char* start = text.c_str();
  const char* at = start;
  while (*at != '\0') {
    const char* next = sys::NextCharacterOf(at);
    if (next == at + 1 && IsSeparator(*at)) {
      pieces.emplace_back(start, at);  // each piece copied once, not a character at a time
      start = next;
    }
    at = next;
  }
  pieces.emplace_back(start, at);
  return pieces;
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

}  // namespace

std::optional<SplitPath> Split(const std::string& full_path) {
  SplitPath split;
  std::string rest;
  if (HasDrive(full_path)) {
    split.drive = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(full_path[0])))) + ":";
    rest = full_path.substr(2);
    if (rest.empty() || !IsSeparator(rest[0])) return std::nullopt;  // "C:x" is relative
  } else if (!full_path.empty() && IsSeparator(full_path[0])) {
    if (full_path.size() >= 2 && IsSeparator(full_path[1])) return std::nullopt;  // UNC
    split.drive = sys::CurrentDrive();
    rest = full_path;
  } else {
    return std::nullopt;
  }
  for (const std::string& piece : Pieces(rest)) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!split.components.empty()) split.components.pop_back();
      continue;
    }
    split.components.push_back(piece);
  }
  return split;
}

bool IsJoinedForm(const std::string& path) {
  if (!HasDrive(path) || std::toupper(static_cast<unsigned char>(path[0])) != static_cast<unsigned char>(path[0])) {
    return false;  // Join starts with the drive, in upper case
  }
  const char* const end = path.c_str() + path.size();
  const char* at = path.c_str() + 2;
  if (!IsSeparator(*at)) return false;    // relative, or no more than the drive
  if (at + 1 == end) return *at == '\\';  // the root: "C:\"
  // Each name below the root: a backslash, then characters up to the next
  // separator or the end; none empty, "." or "..".
  while (*at != '\0') {
    if (*at != '\\') return false;
    const char* const name = ++at;
    while (*at != '\0' && !(IsSeparator(*at) && sys::NextCharacterOf(at) == at + 1)) at = sys::NextCharacterOf(at);
    const std::size_t length = static_cast<std::size_t>(at - name);
    if (length == 0 || (name[0] == '.' && (length == 1 || (length == 2 && name[1] == '.')))) return false;
  }
  return at == end;  // a NUL inside ends the split there
}

std::string Join(const SplitPath& path) {
  std::string joined = path.drive;
  for (const std::string& component : path.components) joined += "\\" + component;
  if (path.components.empty()) joined += "\\";
  return joined;
}

bool SameName(const std::string& left, const std::string& right) {
  return sys::EqualIgnoringCase(left, right);
}

bool IsAtOrBelow(const SplitPath& inner, const SplitPath& outer) {
  if (!SameName(inner.drive, outer.drive) || inner.components.size() < outer.components.size()) return false;
  for (std::size_t i = 0; i < outer.components.size(); ++i) {
    if (!SameName(inner.components[i], outer.components[i])) return false;
  }
  return true;
}

bool IsStrictlyBelow(const SplitPath& inner, const SplitPath& outer) {
  return inner.components.size() > outer.components.size() && IsAtOrBelow(inner, outer);
}

bool EndsWithBackslash(const std::string& text) {
  // The walk stops at the first NUL: the last byte before it must be 0x5C,
  // and only then can a double-byte character tell otherwise.
  const std::size_t length = std::strlen(text.c_str());
  if (length == 0 || text[length - 1] != '\\') return false;
  if (sys::IsAsciiText(std::string_view(text).substr(0, length - 1))) return true;
  const char* last = nullptr;
  for (const char* at = text.c_str(); *at != '\0'; at = sys::NextCharacterOf(at)) last = at;
  return last != nullptr && *last == '\\' && last[1] == '\0';
}

std::string WithoutTrailingBackslash(std::string text) {
  if (EndsWithBackslash(text)) text.pop_back();
  return text;
}

std::string WithTrailingBackslash(std::string text) {
  if (!EndsWithBackslash(text)) text += '\\';
  return text;
}

std::string Child(const std::string& folder, const std::string& name) {
  return WithTrailingBackslash(folder) + name;
}

std::string ExtensionOf(const std::string& name) {
  // The last dot of the last piece, found in one pass without cutting pieces.
  std::string::size_type dot = std::string::npos;
  for (const char* at = name.c_str(); *at != '\0';) {
    const char* next = sys::NextCharacterOf(at);
    if (next == at + 1 && IsSeparator(*at)) {
      dot = std::string::npos;
    } else if (*at == '.') {
      dot = static_cast<std::string::size_type>(at - name.c_str());
    }
    at = next;
  }
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

}  // namespace tavlek::cli::paths
