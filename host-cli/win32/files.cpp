// File services: the system's own, one folder level at a time.
#include <windows.h>

#include <cstdio>

#include "services/windows_path.h"
#include "system.h"
#include "win32/errors.h"

namespace tavlek::cli::sys {
namespace {

// A path that Split cannot take apart is not a root.
bool IsDriveRoot(const std::string& path) {
  const auto split = paths::Split(path);
  return split && split->components.empty();
}

// The system takes "C:\" for a root, and a folder best without a final backslash.
std::string SystemForm(const std::string& path) {
  return IsDriveRoot(path) ? paths::WithTrailingBackslash(path) : paths::WithoutTrailingBackslash(path);
}

// For a link these are the attributes of the link itself, not of its target. On failure the reason
// is already recorded, so callers just return.
std::optional<DWORD> Attributes(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(SystemForm(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    Fail();
    return std::nullopt;
  }
  return attributes;
}

// The link test comes first because a junction carries the directory attribute as well and would
// otherwise pass for a plain folder.
EntryKind KindOfAttributes(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::kLink;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kFolder : EntryKind::kFile;
}

}  // namespace

std::optional<EntryKind> KindOf(const std::string& path) {
  const auto attributes = Attributes(path);
  if (!attributes) return std::nullopt;
  // Asked only after the attributes were read, so a drive that is not there still gives nullopt;
  // one that is there counts as a folder whatever its other attributes say.
  if (IsDriveRoot(path)) return EntryKind::kFolder;
  return KindOfAttributes(*attributes);
}

// Unlike KindOf, this is true for a junction or a folder link too, since only the directory
// attribute counts.
bool OpensAsFolder(const std::string& path) {
  const auto attributes = Attributes(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(SystemForm(path).c_str(), /*lpSecurityAttributes=*/nullptr) != 0 || Fail();
}

// RemoveDirectoryA refuses a folder that still has entries, so nothing inside is ever lost here.
bool RemoveEmptyFolder(const std::string& path) {
  return RemoveDirectoryA(SystemForm(path).c_str()) != 0 || Fail();
}

// The caller's kind decides only whether a directory may go: one not passed as a link falls
// through to DeleteFileA, which refuses directories.
bool RemoveEntry(const std::string& path, EntryKind kind) {
  const std::string name = SystemForm(path);
  const auto attributes = Attributes(name);
  if (!attributes) return false;
  if (kind == EntryKind::kLink && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return RemoveDirectoryA(name.c_str()) != 0 || Fail();  // the junction, not what it leads to
  }
  // DeleteFileA refuses a read-only file, so the attribute is cleared first. The result is not
  // checked here, because a file still read-only makes the deletion fail and that reason is
  // recorded.
  if ((*attributes & FILE_ATTRIBUTE_READONLY) != 0) SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileA(name.c_str()) != 0 || Fail();
}

std::optional<std::vector<Entry>> ListFolder(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(paths::Child(path, "*").c_str(), &found);
  std::vector<Entry> entries;
  if (search == INVALID_HANDLE_VALUE) {
    // The code is looked at before Fail, which would record an error for what is just an empty
    // list.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;  // an empty root has no dot entries
    Fail();
    return std::nullopt;
  }
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    entries.push_back({name, KindOfAttributes(found.dwFileAttributes)});
  } while (FindNextFileA(search, &found) != 0);
  FindClose(search);
  return entries;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, without turning CR LF into LF or stopping at a
  // Ctrl-Z.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    RememberError("cannot be opened");
    return std::nullopt;
  }
  std::string text;
  char block[4096];
  for (std::size_t read; (read = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, read);
  std::fclose(file);
  return text;
}

// There is never an answer here, and no reason is recorded, so LastSystemError still tells of an
// earlier failure.
std::optional<std::string> LinuxPathOf(const std::string&) {
  return std::nullopt;
}

}  // namespace tavlek::cli::sys
