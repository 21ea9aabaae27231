// File services over a Wine prefix (prefix/drive_mapping.h), with the
// outcomes of DeleteFileA and FindFirstFileA: a folder is never deleted, nor
// is a read-only file (one without write permission, as Wine maps the
// attribute); a search matches names without regard to letter case, with the
// wildcards * and ? in the last component only, where "*.*" matches every
// name, and as Windows reads names: dots and blanks at their end do not count.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "platform/posix/link_file.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/windows_names.h"

namespace tavlek::platform {
namespace {

std::size_t CharacterLength(const char* at) {
  return prefix::IsLeadByte(static_cast<unsigned char>(*at)) && at[1] != '\0' ? 2 : 1;
}

// * any run of characters, ? exactly one; both texts already upper-cased.
bool WildcardMatches(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    while (pattern[1] == '*') ++pattern;  // a run of stars is one star
    for (const char* rest = name;; rest += CharacterLength(rest)) {
      if (WildcardMatches(pattern + 1, rest)) return true;
      if (*rest == '\0') return false;
    }
  }
  if (*name == '\0') return false;
  const std::size_t length = CharacterLength(name);
  if (*pattern == '?') return WildcardMatches(pattern + 1, name + length);
  if (CharacterLength(pattern) != length || std::memcmp(pattern, name, length) != 0) return false;
  return WildcardMatches(pattern + length, name + length);
}

std::string UpperCased(std::string text) {
  prefix::UpperCaseAnsi(text.data());
  return text;
}

// Where the last component starts: after the last separator that is a
// character of its own (under 932 a trail byte may be 0x5C).
std::size_t LastComponentStart(const char* path) {
  std::size_t start = 0;
  for (std::size_t at = 0; path[at] != '\0'; at += CharacterLength(path + at)) {
    if (path[at] == '\\' || path[at] == '/') start = at + 1;
  }
  return start;
}

bool AnyEntryMatches(const std::string& folder, std::string pattern) {
  if (pattern == "*.*") pattern = "*";
  pattern = UpperCased(pattern);
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return false;
  bool matched = false;
  while (const dirent* entry = ::readdir(listing)) {
    if (WildcardMatches(pattern.c_str(), UpperCased(prefix::Utf8ToAnsi(entry->d_name)).c_str())) {
      matched = true;
      break;
    }
  }
  ::closedir(listing);
  return matched;
}

// The Linux path of a Windows path that names a file, read as Windows reads it.
std::optional<std::string> HostFilePath(const char* path) {
  if (!prefix::IsValidWindowsPath(path) || prefix::EndsInSeparator(path)) return std::nullopt;
  return prefix::ToHostPath(prefix::WithoutTrailingDots(path));
}

}  // namespace

unsigned WindowsDirectory(char* out, unsigned capacity) {
  constexpr unsigned length = sizeof prefix::kWindowsDirectory - 1;
  if (capacity < length + 1) return length + 1;
  std::memcpy(out, prefix::kWindowsDirectory, length + 1);
  return length;
}

int RemoveFile(const char* path) {
  if (!prefix::IsValidWindowsPath(path) || prefix::EndsInSeparator(path)) return 0;
  const auto host = prefix::MapToHost(prefix::WithoutTrailingDots(path));
  if (!host || host->known == prefix::HostPath::Known::kMissing) return 0;
  struct stat info = host->entry;
  if (host->known != prefix::HostPath::Known::kEntry && ::lstat(host->path.c_str(), &info) != 0) return 0;
  if (S_ISDIR(info.st_mode)) return 0;
  if (!S_ISLNK(info.st_mode) && (info.st_mode & 0222) == 0) return 0;
  return ::unlink(host->path.c_str()) == 0 ? 1 : 0;
}

bool AnyFileMatches(const char* path) {
  const std::string windows_path = path;
  const std::size_t name_start = LastComponentStart(path);
  const std::string name = windows_path.substr(name_start);
  std::string name_without_wildcards = name;
  name_without_wildcards.erase(std::remove_if(name_without_wildcards.begin(), name_without_wildcards.end(),
                                              [](char c) { return c == '*' || c == '?'; }),
                               name_without_wildcards.end());
  if (name.empty() || !prefix::IsValidWindowsPath(windows_path.substr(0, name_start)) ||
      !prefix::IsValidWindowsPath(name_without_wildcards)) {
    return false;
  }
  const bool wildcard = name_without_wildcards.size() != name.size();
  const auto host = prefix::ToHostPath(wildcard ? windows_path : prefix::WithoutTrailingDots(windows_path));
  if (!host) return false;
  if (!wildcard) {
    struct stat info;
    return ::stat(host->c_str(), &info) == 0;
  }
  return AnyEntryMatches(host->substr(0, host->rfind('/')), name);
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>* content) {
  content->clear();
  const auto host = HostFilePath(path);
  if (!host) return false;
  try {
    if (posix::ReadWholeFile(*host, std::numeric_limits<std::size_t>::max(), *content) == kOk) return true;
  } catch (const std::bad_alloc&) {
  }
  content->clear();
  return false;
}

bool WriteWholeFile(const char* path, const std::vector<unsigned char>& content) {
  const auto host = HostFilePath(path);
  if (!host) return false;
  if (posix::ReplaceFileAtomically(*host, content) == kOk) return true;
  // Where the file system's renames and links fail, a name that is free
  // can still be written in place.
  return posix::CreateFileInPlace(*host, content);
}

}  // namespace tavlek::platform
