#include "platform/posix/link_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/posix/system_errors.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/folder_names.h"
#include "prefix/save_temporaries.h"
#include "prefix/windows_names.h"

namespace tavlek::platform::posix {
namespace {

std::string FolderOf(const std::string& host) {
  return host.substr(0, host.rfind('/'));
}

bool IsFolder(const std::string& host) {
  struct stat info;
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

ComResult MissingResult(const std::string& host) {
  return IsFolder(FolderOf(host)) ? kFileNotFound : kPathNotFound;
}

ComResult WriteResult(int error) {
  switch (WindowsErrorOf(error)) {
    case WindowsError::kDiskFull: return kDiskFull;
    case WindowsError::kAccessDenied: return kAccessDenied;
    default: return kFail;
  }
}

bool WriteAll(int descriptor, const lnk::Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// A new file beside `host` that no one else uses: its descriptor, or -1, and
// its name relative to `folder` (AT_FDCWD: a whole path). Its name does not
// grow with the target's, which may already be as long as a file name can be.
int CreateTemporary(const std::string& host, int folder, mode_t mode, std::string& temporary) {
  static unsigned counter = 0;
  const std::string base = (folder == AT_FDCWD ? FolderOf(host) + "/" : std::string()) + prefix::SaveTemporaryStem();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = base + std::to_string(++counter);
    const int descriptor = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// What a killed save left here goes with the first save of this process
// into the folder; one look per folder keeps a long run from looking again.
// The folder's name table knows its temporaries without listing it.
void RemoveStaleTemporariesOnce(const prefix::HostPath& given) {
  static std::set<std::string> swept;
  const std::string folder = FolderOf(given.path);
  if (swept.size() >= 4096 || !swept.insert(folder).second) return;
  if (given.folder) {
    if (const auto names = prefix::SaveTemporariesIn(*given.folder)) {
      for (const std::string& name : *names) {
        if (prefix::IsStaleSaveTemporary(name)) ::unlinkat(given.folder->descriptor(), name.c_str(), 0);
      }
      return;
    }
  }
  prefix::RemoveStaleSaveTemporaries(folder);
}

int OpenUnnamed(int folder, const char* path, mode_t mode) {
  return ::openat(folder, path, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

enum class NewFile { kSaved, kUseTemporary, kFailed };

// A new file written unnamed and then given its name: whole or not there at
// all, as with a temporary renamed over it, and only the one event of the
// name for every watcher (a temporary and its rename raise three). Where the
// file system cannot, or the name came to exist meanwhile (a link never
// replaces), the caller goes the temporary's way. kFailed sets `error`.
NewFile SaveUnnamed(const std::string& host, int folder, const std::string& target, const lnk::Bytes& bytes,
                    int& error) {
  const std::string where = folder == AT_FDCWD ? FolderOf(host) : std::string(".");
  const int descriptor = save_system_calls.open_unnamed(folder, where.c_str(), 0666);
  if (descriptor < 0) return NewFile::kUseTemporary;
  error = WriteAll(descriptor, bytes) ? 0 : (errno != 0 ? errno : EIO);
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor);
  // By its /proc name: linking the descriptor itself needs a privilege.
  const bool linked = error == 0 && ::linkat(AT_FDCWD, self, folder, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
  ::close(descriptor);  // once linked, the name holds every byte written
  if (error != 0) return NewFile::kFailed;
  return linked ? NewFile::kSaved : NewFile::kUseTemporary;
}

}  // namespace

SaveSystemCalls save_system_calls{&OpenUnnamed, &::renameat};

namespace {

ComResult MapLinkPath(const WideChar* path, bool for_save, prefix::HostPath& host) {
  if (path == nullptr) return kInvalidArgument;
  const std::u16string wide(path);
  if (!prefix::FitsCodePage(wide)) return kInvalidArgument;
  const std::string ansi = prefix::Utf16ToAnsi(wide);
  if (!prefix::IsValidWindowsPath(ansi)) return kInvalidName;
  auto mapped = prefix::MapToHost(prefix::WithoutTrailingDots(ansi), for_save);
  if (!mapped) return kPathNotFound;
  host = std::move(*mapped);
  return kOk;
}

}  // namespace

ComResult HostPathForSave(const WideChar* path, prefix::HostPath& host) {
  return MapLinkPath(path, /*for_save=*/true, host);
}

ComResult HostPathOf(const WideChar* path, std::string& host) {
  prefix::HostPath mapped;
  const ComResult result = MapLinkPath(path, /*for_save=*/false, mapped);
  if (result == kOk) host = std::move(mapped.path);
  return result;
}

bool EndsInSeparator(const WideChar* path) {
  if (path == nullptr || *path == 0) return false;
  while (path[1] != 0) ++path;
  return *path == u'\\' || *path == u'/';
}

ComResult ReadWholeFile(const std::string& host, std::size_t limit, lnk::Bytes& out) {
  const int descriptor = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    switch (WindowsErrorOf(errno)) {
      case WindowsError::kFileNotFound:
      case WindowsError::kPathNotFound: return MissingResult(host);
      case WindowsError::kAccessDenied: return kAccessDenied;
      default: return kFail;
    }
  }
  struct stat info;
  ComResult result = kOk;
  if (::fstat(descriptor, &info) != 0) {
    result = kFail;
  } else if (S_ISDIR(info.st_mode)) {
    result = kAccessDenied;
  } else {
    out.clear();
    std::uint8_t buffer[4096];
    for (;;) {
      const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) result = kFail;
      if (got <= 0) break;
      if (static_cast<std::size_t>(got) > limit - out.size()) {
        result = kFail;
        break;
      }
      out.insert(out.end(), buffer, buffer + got);
    }
  }
  ::close(descriptor);
  return result;
}

ComResult ReplaceFileAtomically(const std::string& given, const lnk::Bytes& bytes) {
  prefix::HostPath host;
  host.path = given;
  return ReplaceFileAtomically(host, bytes);
}

// A symbolic link in the last place is an entry of its own: the new file
// replaces the link, and whatever it leads to (perhaps outside the prefix)
// stays as it was. Folders on the way are followed. What the mapping saw of
// the entry says all an lstat would, and that its folder exists.
ComResult ReplaceFileAtomically(const prefix::HostPath& given, const lnk::Bytes& bytes) {
  using Known = prefix::HostPath::Known;
  const std::string& host = given.path;
  const bool seen = given.known != Known::kNothing;
  struct stat old_file = given.entry;
  const bool exists = seen ? given.known == Known::kEntry : ::lstat(host.c_str(), &old_file) == 0;
  const bool replacing = exists && !S_ISLNK(old_file.st_mode);
  if (replacing && (S_ISDIR(old_file.st_mode) || (old_file.st_mode & 0222) == 0)) return kAccessDenied;
  if (!seen && !IsFolder(FolderOf(host))) return kPathNotFound;

  // Through the folder its name table holds open, when it has one: the
  // temporary and the rename then need no walk of the folder's path.
  const int folder = given.folder ? given.folder->descriptor() : AT_FDCWD;
  const std::string target = given.folder ? host.substr(host.rfind('/') + 1) : host;
  RemoveStaleTemporariesOnce(given);
  if (!exists) {
    int error = 0;
    switch (SaveUnnamed(host, folder, target, bytes, error)) {
      case NewFile::kSaved: return kOk;
      case NewFile::kFailed: return WriteResult(error);
      case NewFile::kUseTemporary: break;
    }
  }
  std::string temporary;
  const int descriptor = CreateTemporary(host, folder, replacing ? (old_file.st_mode & 07777) : 0666, temporary);
  if (descriptor < 0) return WriteResult(errno);
  int error = 0;
  // No fsync: the rename is what keeps a reader (or a crashed save) from ever
  // seeing half a link, and an fsync before it costs about 1 ms, ten times a
  // whole add. The system's own link object does not flush either; a host
  // that must have its links on the disk syncs once when it is done (ours:
  // one syncfs a run, host-services).
  if (!WriteAll(descriptor, bytes) || (replacing && ::fchmod(descriptor, old_file.st_mode & 07777) != 0)) {
    error = errno != 0 ? errno : EIO;
  }
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && save_system_calls.rename(folder, temporary.c_str(), folder, target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return WriteResult(error);
  }
  return kOk;
}

bool CreateFileInPlace(const std::string& host, const lnk::Bytes& bytes) {
  const int descriptor = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  const bool written = WriteAll(descriptor, bytes);
  if (::close(descriptor) == 0 && written) return true;
  ::unlink(host.c_str());
  return false;
}

}  // namespace tavlek::platform::posix
