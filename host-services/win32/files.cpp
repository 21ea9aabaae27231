// File services: the system's own, one folder level at a time.
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "host-services/system.h"
#include "host-services/win32/errors.h"
#include "host-services/windows_path.h"

namespace tavlek::cli::sys {
namespace {

// Split drops "." and resolves "..", so "C:\Acme\.." counts as a root as well. A bare "C:" does
// not, because Split refuses it.
bool IsDriveRoot(const std::string& path) {
  const auto split = paths::Split(path);
  return split && split->components.empty();
}

// The system takes "C:\" for a root, and a folder best without a final backslash.
std::string SystemForm(const std::string& path) {
  return IsDriveRoot(path) ? paths::WithTrailingBackslash(path) : paths::WithoutTrailingBackslash(path);
}

// Empty when the path cannot be looked up, with the reason already remembered by Fail().
std::optional<DWORD> Attributes(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(SystemForm(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    Fail();
    return std::nullopt;
  }
  return attributes;
}

EntryKind KindOfAttributes(DWORD attributes) {
  // Tested before the folder bit because a junction carries both. Taken for a folder, it would
  // lead a caller into the folder it points to.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::kLink;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kFolder : EntryKind::kFile;
}

}  // namespace

std::optional<EntryKind> KindOf(const std::string& path) {
  const auto attributes = Attributes(path);
  if (!attributes) return std::nullopt;
  // A root is a folder whatever its attributes say, but they are asked for first so that a missing
  // drive still gives nothing.
  if (IsDriveRoot(path)) return EntryKind::kFolder;
  return KindOfAttributes(*attributes);
}

// Looks at the folder bit alone, so a junction passes here although KindOf calls it a link.
bool OpensAsFolder(const std::string& path) {
  const auto attributes = Attributes(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FolderLook LookAtFolder(const std::string& path) {
  return {OpensAsFolder(path), std::nullopt};
}

// LookAtFolder above leaves the missing place empty, so a look that comes from it makes this
// return false without creating anything.
bool MakeFolderWhereLooked(const FolderLook& look) {
  return look.missing_at && MakeFolder(*look.missing_at);
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(SystemForm(path).c_str(), /*lpSecurityAttributes=*/nullptr) != 0 || Fail();
}

bool RemoveEmptyFolder(const std::string& path) {
  return RemoveDirectoryA(SystemForm(path).c_str()) != 0 || Fail();
}

void RemoveLeftovers(const std::string&) {}

std::string WhyNameDoesNotFit(const std::string&) {
  return "";  // a path the library takes holds no longer name than Windows allows
}

std::size_t LongestNameThatAlwaysFits() {
  return SIZE_MAX;
}

// Only a full disk is reported. If the free space cannot be asked for, the answer is the same as
// for no obstacle.
std::string WhyNothingCanBeWrittenIn(const std::string& folder) {
  ULARGE_INTEGER available;
  const std::string root = paths::WithTrailingBackslash(folder);
  if (GetDiskFreeSpaceExA(root.c_str(), &available, nullptr, nullptr) != 0 && available.QuadPart == 0) {
    return "the disk is full";
  }
  return "";  // a folder's read-only attribute means nothing to the files in it
}

// The caller's kind alone cannot choose the system call: a link may stand for a folder or a file,
// and only the attributes tell which. A link with the folder bit needs RemoveDirectoryA, the
// others DeleteFileA.
bool RemoveEntry(const std::string& path, EntryKind kind) {
  const std::string name = SystemForm(path);
  const auto attributes = Attributes(name);
  if (!attributes) return false;
  if (kind == EntryKind::kLink && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return RemoveDirectoryA(name.c_str()) != 0 || Fail();  // the junction, not what it leads to
  }
  // DeleteFileA refuses a read-only file, so the attribute is cleared first.
  if ((*attributes & FILE_ATTRIBUTE_READONLY) != 0) SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileA(name.c_str()) != 0 || Fail();
}

std::optional<std::vector<Entry>> ListFolder(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(paths::Child(path, "*").c_str(), &found);
  std::vector<Entry> entries;
  if (search == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;  // an empty root has no dot entries
    Fail();
    return std::nullopt;
  }
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    // The search result already carries the attributes, which saves a lookup for each entry.
    entries.push_back({name, KindOfAttributes(found.dwFileAttributes)});
  } while (FindNextFileA(search, &found) != 0);
  FindClose(search);
  return entries;
}

namespace {

// The result is always false, so a check can remember its reason and fail in one return statement.
bool Refuse(const std::string& why) {
  RememberError(why);
  return false;
}

// A handle that is a file on a disk, or (when allowed) a pipe; the reason else.
bool IsAcceptable(HANDLE handle, bool pipe_allowed) {
  const DWORD type = GetFileType(handle);
  // A pipe is accepted before the query below, which is meant for files on a disk.
  if (type == FILE_TYPE_PIPE && pipe_allowed) return true;
  if (type != FILE_TYPE_DISK) return Refuse(type == FILE_TYPE_CHAR ? "is a device, not a file" : "is not a file");
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(handle, &information) == 0) return Fail();
  // Needed because ReadWholeFile opens its path in a way that succeeds for folders too.
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Refuse("is a folder, not a file");
  return true;
}

// Appends blocks until the end of the input, expecting `text` to start no longer than `limit`. On
// failure `text` may hold part of the input.
bool ReadAll(HANDLE handle, std::size_t limit, std::string& text) {
  char block[65536];
  for (;;) {
    DWORD got = 0;
    if (ReadFile(handle, block, sizeof block, &got, /*lpOverlapped=*/nullptr) == 0) {
      return GetLastError() == ERROR_BROKEN_PIPE || Fail();  // a pipe's writer is done
    }
    if (got == 0) return true;
    // Checked before appending, so `text` never outgrows `limit` and the subtraction cannot wrap.
    // With a limit of 100 and 60 bytes held, a block of 40 fits and one of 41 is refused.
    if (got > limit - text.size()) return Refuse("holds more than " + std::to_string(limit) + " bytes");
    text.append(block, got);
  }
}

}  // namespace

// The path "-" stands for standard input, which skips the check of its kind and so may be a
// console. The limit holds for it as well.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, Source source) {
  const bool standard_input = path == "-";
  // Sharing for writing lets the file open while another program has it open to write. The backup
  // flag lets a folder open, so that IsAcceptable can name it as the reason.
  HANDLE handle = standard_input ? GetStdHandle(STD_INPUT_HANDLE)
                                 : CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               /*lpSecurityAttributes=*/nullptr, OPEN_EXISTING,
                                               FILE_FLAG_BACKUP_SEMANTICS, /*hTemplateFile=*/nullptr);
  // Both values are tested: CreateFileA reports failure with the first, and GetStdHandle gives
  // null when the process has no standard input.
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    Fail();
    return std::nullopt;
  }
  std::string text;
  const bool pipe_allowed = source == Source::kFileOrPipe;
  const bool read = (standard_input || IsAcceptable(handle, pipe_allowed)) && ReadAll(handle, limit, text);
  // Only a handle opened here is closed; standard input belongs to the process.
  if (!standard_input) CloseHandle(handle);
  if (!read) return std::nullopt;
  return text;
}

bool WriteToFile(std::FILE* file, std::string_view bytes) {
  // Flushing here brings out a failure such as a full disk now, while it can still be reported for
  // these bytes.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0) return true;
  RememberErrno();
  return false;
}

bool FlushToDisk(std::FILE* file) {
  // The order matters: fflush hands the C library's buffer to the system, and only then can
  // FlushFileBuffers send those bytes on to the disk.
  if (std::fflush(file) == 0 && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0) {
    return true;
  }
  RememberError("cannot be flushed to the disk");
  return false;
}

// The links are the shell's to write and flush here.
bool FlushFileSystems(const std::vector<std::string>&) {
  return true;
}

bool TruncateFile(std::FILE* file, long size) {
  // Buffered bytes go out before the cut; written after it, they could make the file grow again.
  if (std::fflush(file) == 0 && _chsize_s(_fileno(file), size) == 0) return true;
  RememberError("cannot be cut back");
  return false;
}

// The caller closes the file it gets. Mode "a+b" creates a missing file, allows reading and puts
// each write at the end.
std::FILE* OpenForAppending(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Invalid attributes are no failure here, since the file may not exist yet. A folder is caught
  // now because fopen would fail without saying why.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Refuse("is a folder, not a file");
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "a+b");
  if (file == nullptr) {
    RememberError("cannot be opened");
    return nullptr;
  }
  // A device name such as "NUL" can open like a file, so the kind is checked on the open handle.
  if (!IsAcceptable(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), /*pipe_allowed=*/false)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

std::optional<std::string> LinuxPathOf(const std::string&) {
  return std::nullopt;
}

}  // namespace tavlek::cli::sys
