/*
 * Tidies a target path by its text alone, without looking at the disk. CanonicalTargetPath strips
 * the quotes, returns at once what IsDrivePath refuses, and otherwise joins the pieces from
 * PathComponents with backslashes. PathComponents cuts off three characters untested, so
 * IsDrivePath must have accepted the path first.
 */
#include "lnk/target_path.h"

namespace tavlek::lnk {
namespace {

bool IsSeparator(char16_t unit) {
  return unit == u'\\' || unit == u'/';
}

std::u16string_view WithoutQuotes(std::u16string_view path) {
  // The length test keeps a lone quote from counting as both ends.
  if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') return path.substr(1, path.size() - 2);
  return path;
}

}  // namespace

bool IsDrivePath(std::u16string_view path) {
  if (path.size() < 3 || path[1] != u':' || !IsSeparator(path[2])) return false;
  const char16_t letter = path[0];
  return (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
}

std::vector<std::u16string_view> PathComponents(std::u16string_view drive_path) {
  std::vector<std::u16string_view> components;
  std::u16string_view rest = drive_path.substr(3);
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::u16string_view piece = rest.substr(0, end);
    if (piece == u"..") {
      // At the root ".." has nothing to take away: "C:\..\a" gives just "a".
      if (!components.empty()) components.pop_back();
    } else if (!piece.empty() && piece != u".") {
      components.emplace_back(piece);
    }
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
  }
  return components;
}

std::u16string CanonicalTargetPath(std::u16string_view given) {
  const std::u16string_view path = WithoutQuotes(given);
  if (!IsDrivePath(path)) return std::u16string(path);
  std::u16string canonical{path[0], u':', u'\\'};
  canonical.reserve(path.size() + 1);
  const std::vector<std::u16string_view> components = PathComponents(path);
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) canonical += u'\\';
    canonical += components[i];
  }
  // Without components the path is already "C:\" and needs no second backslash. "C:/a/./b/../c/"
  // leaves here as "C:\a\c\".
  if (!components.empty() && IsSeparator(path.back())) canonical += u'\\';
  return canonical;
}

}  // namespace tavlek::lnk
