// File services over the Wine prefix: every Windows path goes through the
// library's own mapping (prefix/drive_mapping.h), names through its code
// page rules, so the host and the library always see the same files.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host-services/posix/errors.h"
#include "host-services/system.h"
#include "host-services/system_calls.h"
#include "host-services/windows_path.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/save_temporaries.h"
#include "prefix/windows_names.h"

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
    if (Calls().mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) return Fail();
  }
  return Calls().mkdir(host.c_str(), 0777) == 0 || Fail();
}

// The mapping's own lstat of the entry, or a fresh one (stat with `follow`).
bool StatOf(const prefix::HostPath& host, bool follow, struct stat& info) {
  using Known = prefix::HostPath::Known;
  if (host.known == Known::kMissing) return false;
  if (host.known == Known::kEntry && !(follow && S_ISLNK(host.entry.st_mode))) {
    info = host.entry;
    return true;
  }
  return (follow ? Calls().stat(host.path.c_str(), &info) : Calls().lstat(host.path.c_str(), &info)) == 0;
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
  return LookAtFolder(path).opens_as_folder;
}

FolderLook LookAtFolder(const std::string& path) {
  FolderLook look;
  const auto host = MappedPath(path);
  if (!host) return look;
  struct stat info;
  look.opens_as_folder = StatOf(*host, /*follow=*/true, info) && S_ISDIR(info.st_mode);
  // Only where MakeFolder would make this very path: a name Windows takes
  // as it is spelled (no dots or blanks to drop), below a drive's root.
  if (host->known == prefix::HostPath::Known::kMissing && !IsDriveRoot(path) && prefix::IsValidWindowsPath(path) &&
      prefix::WithoutTrailingDots(path) == path) {
    look.missing_at = host->path;
  }
  return look;
}

bool MakeFolderWhereLooked(const FolderLook& look) {
  return look.missing_at && (Calls().mkdir(look.missing_at->c_str(), 0777) == 0 || Fail());
}

bool MakeFolder(const std::string& path) {
  const auto host = HostPath(path);
  if (!host) return false;
  if (IsDriveRoot(path)) return MakeWithParents(*host);
  return Calls().mkdir(host->c_str(), 0777) == 0 || Fail();
}

bool RemoveEmptyFolder(const std::string& path) {
  const auto host = HostPath(path);
  if (!host) return false;
  if (Calls().rmdir(host->c_str()) == 0) return true;
  // A folder whose only entries are what killed saves left is empty.
  if ((errno != ENOTEMPTY && errno != EEXIST) || prefix::RemoveStaleSaveTemporaries(*host) == 0) return Fail();
  return Calls().rmdir(host->c_str()) == 0 || Fail();
}

std::string WhyNameDoesNotFit(const std::string& name) {
  const std::size_t bytes = prefix::AnsiToUtf8(name).size();
  if (bytes <= NAME_MAX) return "";
  return "it is " + std::to_string(bytes) + " bytes long as a Linux file name, and at most " +
         std::to_string(NAME_MAX) + " fit";
}

std::size_t LongestNameThatAlwaysFits() {
  return NAME_MAX / 3;  // a character of a code page is one or two bytes, and at most three of UTF-8
}

std::string WhyNothingCanBeWrittenIn(const std::string& folder) {
  const auto host = HostPath(folder);
  if (!host) return "";
  if (::access(host->c_str(), W_OK) != 0) return std::strerror(errno);
  struct statvfs space;
  if (::statvfs(host->c_str(), &space) == 0 && (space.f_bavail == 0 || space.f_favail == 0)) {
    return std::strerror(ENOSPC);
  }
  return "";
}

void RemoveLeftovers(const std::string& folder) {
  if (const auto host = HostPath(folder)) prefix::RemoveStaleSaveTemporaries(*host);
}

bool RemoveEntry(const std::string& path, EntryKind) {
  const auto host = HostPath(path);
  return host && (Calls().unlink(host->c_str()) == 0 || Fail());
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
  if (Calls().lstat(full.c_str(), &info) != 0) return std::nullopt;  // errno says why
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  return S_ISDIR(info.st_mode) ? EntryKind::kFolder : EntryKind::kFile;
}

}  // namespace

std::optional<std::vector<Entry>> ListFolder(const std::string& path) {
  const auto host = HostPath(path);
  if (!host) return std::nullopt;
  DIR* folder = Calls().opendir(host->c_str());
  if (folder == nullptr) {
    Fail();
    return std::nullopt;
  }
  // A listing that fails part way is a failure, never a shorter listing; an
  // entry removed between the listing and its look is gone, no failure.
  std::vector<Entry> entries;
  bool failed = false;
  for (;;) {
    errno = 0;
    const dirent* entry = Calls().readdir(folder);
    if (entry == nullptr) {
      failed = errno != 0;
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (prefix::SaveTemporaryOwner(entry->d_name)) continue;  // a save's, not the user's: never listed
    const auto kind = KindOf(*host, *entry);
    if (!kind && errno != ENOENT) {
      failed = true;
      break;
    }
    if (kind) entries.push_back({prefix::Utf8ToAnsi(entry->d_name), *kind});
  }
  if (failed) RememberErrno();
  Calls().closedir(folder);
  if (failed) return std::nullopt;
  return entries;
}

namespace {

// What a file that is no regular file is, for the reason of a refusal.
const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

bool Refuse(const std::string& why) {
  RememberError(why);
  return false;
}

// A pipe that a shell made (standard input, <(...), /dev/fd/N): its writer is
// there already. A named FIFO may have none, and would read as empty.
bool IsPipe(int descriptor, const struct stat& info) {
  constexpr long kPipeFileSystem = 0x50495045;  // PIPEFS_MAGIC
  struct statfs file_system;
  return S_ISFIFO(info.st_mode) && ::fstatfs(descriptor, &file_system) == 0 &&
         static_cast<long>(file_system.f_type) == kPipeFileSystem;
}

// Every byte up to the end of the file, at most `limit` of them.
bool ReadAll(int descriptor, std::size_t limit, std::string& text) {
  char block[65536];
  for (;;) {
    const ssize_t got = Calls().read(descriptor, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail();
    if (got == 0) return true;
    if (static_cast<std::size_t>(got) > limit - text.size()) {
      return Refuse("holds more than " + std::to_string(limit) + " bytes");
    }
    text.append(block, static_cast<std::size_t>(got));
  }
}

bool SameFileState(const struct stat& before, const struct stat& after) {
  return before.st_ino == after.st_ino && before.st_size == after.st_size &&
         before.st_mtim.tv_sec == after.st_mtim.tv_sec && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
         before.st_ctim.tv_sec == after.st_ctim.tv_sec && before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

// One read of the whole file; `changed` is set when a regular file changed
// while it was read (another program writing it in place).
std::optional<std::string> ReadOnce(const std::string& path, std::size_t limit, Source source, bool* changed) {
  // Opened without blocking, so that a FIFO with no writer is seen for what it
  // is instead of hanging the host; a pipe that may be read blocks again.
  const bool standard_input = path == "-";
  const int descriptor = standard_input ? ::dup(0) : Calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (descriptor < 0) {
    Fail();
    return std::nullopt;
  }
  struct stat info;
  std::string text;
  bool read = Calls().fstat(descriptor, &info) == 0 || Fail();
  if (read && !S_ISREG(info.st_mode)) {
    const bool pipe_allowed = source == Source::kFileOrPipe && (IsPipe(descriptor, info) || standard_input);
    read = pipe_allowed ? ::fcntl(descriptor, F_SETFL, 0) == 0 || Fail()
                        : Refuse(std::string("is ") + KindName(info.st_mode) + ", not a file");
  }
  // Room for all of a file at once: grown a block at a time, a script of
  // megabytes would be held twice while its buffer moves.
  if (read && S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) < limit) {
    text.reserve(static_cast<std::size_t>(info.st_size) + 1);
  }
  read = read && ReadAll(descriptor, limit, text);
  struct stat after;
  if (read && S_ISREG(info.st_mode)) {
    read = Calls().fstat(descriptor, &after) == 0 || Fail();
    *changed = read && !SameFileState(info, after);
  }
  Calls().close(descriptor);
  if (!read) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, Source source) {
  // A file that changed while it was read is read again from its start:
  // never half of what it held and half of what it holds.
  constexpr int kReads = 4;
  for (int reads = 1;; ++reads) {
    bool changed = false;
    auto text = ReadOnce(path, limit, source, &changed);
    if (!text || !changed) return text;
    if (reads == kReads) {
      Refuse("changed each time it was read");
      return std::nullopt;
    }
  }
}

bool WriteToFile(std::FILE* file, std::string_view bytes) {
  if (std::fflush(file) != 0) return Fail();
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = Calls().write(::fileno(file), bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Fail();
    if (written == 0) return Refuse("took no more bytes");
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool TruncateFile(std::FILE* file, long size) {
  return (std::fflush(file) == 0 && Calls().ftruncate(::fileno(file), size) == 0) || Fail();
}

bool FlushToDisk(std::FILE* file) {
  return (std::fflush(file) == 0 && Calls().fsync(::fileno(file)) == 0) || Fail();
}

bool FlushFileSystems(const std::vector<std::string>& paths) {
  std::vector<dev_t> flushed;
  for (std::string path : paths) {
    struct stat info;
    while (Calls().stat(path.c_str(), &info) != 0) {
      if (errno != ENOENT || path.rfind('/') == 0 || path.rfind('/') == std::string::npos) return Fail();
      path.erase(path.rfind('/'));
    }
    if (std::find(flushed.begin(), flushed.end(), info.st_dev) != flushed.end()) continue;
    const int descriptor = Calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (descriptor < 0) return Fail();
    const bool synced = Calls().syncfs(descriptor) == 0;
    if (!synced) Fail();
    Calls().close(descriptor);
    if (!synced) return false;
    flushed.push_back(info.st_dev);
  }
  return true;
}

std::FILE* OpenForAppending(const std::string& path) {
  // Never through a final symbolic link: a log is appended to only where it is.
  const int descriptor =
      Calls().open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (errno == ELOOP) {
      Refuse("is a symbolic link, not a file");
    } else if (errno == ENXIO) {
      Refuse("is a FIFO, not a file");  // one with no reader
    } else if (errno == EISDIR) {
      Refuse("is a folder, not a file");
    } else {
      Fail();
    }
    return nullptr;
  }
  struct stat info;
  std::FILE* file = nullptr;
  if (Calls().fstat(descriptor, &info) != 0) {
    Fail();
  } else if (!S_ISREG(info.st_mode)) {
    Refuse(std::string("is ") + KindName(info.st_mode) + ", not a file");
  } else if ((file = ::fdopen(descriptor, "a+b")) == nullptr) {
    Fail();
  }
  if (file == nullptr) Calls().close(descriptor);
  return file;
}

std::optional<std::string> LinuxPathOf(const std::string& windows_path) {
  return prefix::ToHostPath(windows_path);
}

}  // namespace tavlek::cli::sys
