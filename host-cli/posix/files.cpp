// File services over the Wine prefix: every Windows path goes through the
// library's own mapping (prefix/drive_mapping.h), names through its code
// page rules, so the host and the library always see the same files.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "posix/errors.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/windows_names.h"
#include "services/windows_path.h"
#include "system.h"

namespace tavlek::cli::sys {
namespace {

bool Fail() {
  RememberErrno();
  return false;
}

// Windows' rules for names hold here as they do under Wine: a name it
// refuses is never made, opened or deleted, and one it shortens (trailing
// dots and blanks) is used shortened.
std::optional<std::string> HostPath(const std::string& path) {
  if (!prefix::IsValidWindowsPath(path)) {
    RememberError("not a name Windows accepts");
    return std::nullopt;
  }
  auto host = prefix::ToHostPath(prefix::WithoutTrailingDots(path));
  if (!host) {
    RememberError("no such drive in the prefix");
  }
  return host;
}

bool IsDriveRoot(const std::string& path) {
  const auto split = paths::Split(path);
  return split && split->components.empty();
}

bool MakeWithParents(const std::string& host) {
  for (std::string::size_type slash = host.find('/', 1); slash != std::string::npos;
       slash = host.find('/', slash + 1)) {
    const std::string parent = host.substr(0, slash);
    if (::mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) return Fail();
  }
  return ::mkdir(host.c_str(), 0777) == 0 || Fail();
}

// The mapping's own lstat of the entry, or a fresh one (stat with `follow`).
bool StatOf(const prefix::HostPath& host, bool follow, struct stat& info) {
  using Known = prefix::HostPath::Known;
  if (host.known == Known::kMissing) return false;
  if (host.known == Known::kEntry && !(follow && S_ISLNK(host.entry.st_mode))) {
    info = host.entry;
    return true;
  }
  return (follow ? ::stat(host.path.c_str(), &info) : ::lstat(host.path.c_str(), &info)) == 0;
}

std::optional<prefix::HostPath> MappedPath(const std::string& path) {
  auto host = prefix::MapToHost(path);
  if (!host) RememberError("no such drive in the prefix");
  return host;
}

}  // namespace

std::optional<EntryKind> KindOf(const std::string& path) {
  const auto host = MappedPath(path);
  if (!host) return std::nullopt;
  struct stat info;
  const bool follow = IsDriveRoot(path);  // dosdevices/c: is itself a link
  if (!StatOf(*host, follow, info)) return std::nullopt;
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  return S_ISDIR(info.st_mode) ? EntryKind::kFolder : EntryKind::kFile;
}

bool OpensAsFolder(const std::string& path) {
  const auto host = MappedPath(path);
  struct stat info;
  return host && StatOf(*host, /*follow=*/true, info) && S_ISDIR(info.st_mode);
}

bool MakeFolder(const std::string& path) {
  const auto host = HostPath(path);
  if (!host) return false;
  if (IsDriveRoot(path)) return MakeWithParents(*host);
  return ::mkdir(host->c_str(), 0777) == 0 || Fail();
}

bool RemoveEmptyFolder(const std::string& path) {
  const auto host = HostPath(path);
  return host && (::rmdir(host->c_str()) == 0 || Fail());
}

bool RemoveEntry(const std::string& path, EntryKind) {
  const auto host = HostPath(path);
  return host && (::unlink(host->c_str()) == 0 || Fail());
}

namespace {

// The kind that the folder's own listing tells, looked up only when it does
// not (some file systems leave d_type unknown).
std::optional<EntryKind> KindOf(const std::string& folder, const dirent& entry) {
  switch (entry.d_type) {
    case DT_LNK: return EntryKind::kLink;
    case DT_DIR: return EntryKind::kFolder;
    case DT_UNKNOWN: break;
    default: return EntryKind::kFile;
  }
  struct stat info;
  const std::string full = folder + "/" + entry.d_name;
  if (::lstat(full.c_str(), &info) != 0) return std::nullopt;
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  return S_ISDIR(info.st_mode) ? EntryKind::kFolder : EntryKind::kFile;
}

}  // namespace

std::optional<std::vector<Entry>> ListFolder(const std::string& path) {
  const auto host = HostPath(path);
  if (!host) return std::nullopt;
  DIR* folder = ::opendir(host->c_str());
  if (folder == nullptr) {
    Fail();
    return std::nullopt;
  }
  std::vector<Entry> entries;
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const auto kind = KindOf(*host, *entry);
    if (!kind) continue;
    entries.push_back({prefix::Utf8ToAnsi(entry->d_name), *kind});
  }
  ::closedir(folder);
  return entries;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Fail();
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::optional<std::string> LinuxPathOf(const std::string& windows_path) {
  return prefix::ToHostPath(windows_path);
}

}  // namespace tavlek::cli::sys
