#include "menu/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "menu/file_calls.h"

namespace tavlek::menu {
namespace {

// A temporary file is "." + the file's name + kTemporaryMark + six letters;
// its writer holds a lock on it until it is renamed, so that one whose
// writer died (its lock gone) is told from one being written.
constexpr const char* kTemporaryMark = ".tavlek-";

std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

bool MakeFolders(const std::string& folder, std::string* why) {
  struct stat status {};
  if (Calls().lstat(folder.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return true;
    errno = ENOTDIR;
    *why = Reason("make the folder", folder);
    return false;
  }
  const std::string parent = ParentOf(folder);
  if (parent != folder && !parent.empty() && !MakeFolders(parent, why)) return false;
  if (Calls().mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    *why = Reason("make the folder", folder);
    return false;
  }
  return true;
}

bool WriteAll(int descriptor, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = Calls().write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Whether the umask takes bits from a file made with 0644, which every file
// of the menu has. Read once a run (reading it means setting it; the host
// makes its files from one thread).
bool UmaskTakesFromFiles() {
  static const bool takes = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return (mask & 0644) != 0;
  }();
  return takes;
}

// Creates `stem` and six letters, mode 0644 (less the umask), the name in
// `temporary`; like mkstemp, a name taken meanwhile is passed over.
int OpenTemporary(const std::string& stem, std::string& temporary) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::uint64_t state = (static_cast<std::uint64_t>(::getpid()) << 32) ^
                               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    // splitmix64: a new mix for every name of the run
    std::uint64_t mixed = (state += 0x9E3779B97F4A7C15ull);
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    temporary = stem;
    for (int i = 0; i < 6; ++i, mixed /= 62) temporary += kLetters[mixed % 62];
    const int descriptor = Calls().open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;  // errno is EEXIST
}

FileVersion VersionOf(const struct stat& status) {
  constexpr std::int64_t kCoarsestClock = 2'000'000'000;  // FAT's two seconds, in nanoseconds
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto nanoseconds = [](const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  };
  return {status.st_dev,  status.st_ino,  status.st_size,
          status.st_mtim, status.st_ctim, nanoseconds(status.st_ctim) < nanoseconds(now) - kCoarsestClock};
}

// Gone between a listing and a look is no failure; anything else is.
bool Missing() {
  return errno == ENOENT || errno == ENOTDIR;
}

// As deep as the folders go: a path longer than the system takes cannot be
// opened, which is as deep as a write can go too; links are never followed.
void Walk(const std::string& folder, const std::string& suffix, std::vector<std::string>& found,
          std::vector<std::string>* failures) {
  const auto fail = [&](const std::string& what, const std::string& path) {
    if (failures != nullptr) failures->push_back(Reason(what, path));
  };
  DIR* listing = Calls().opendir(folder.c_str());
  if (listing == nullptr) {
    if (!Missing() && errno != ENAMETOOLONG) fail("list", folder);
    return;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = Calls().readdir(listing);
    if (entry == nullptr) {
      if (errno != 0) fail("list", folder);
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    // The listing tells a file's kind on most file systems; a stat where it cannot.
    struct stat status {};
    if (entry->d_type == DT_DIR || entry->d_type == DT_REG || entry->d_type == DT_LNK) {
      status.st_mode = entry->d_type == DT_DIR ? S_IFDIR : entry->d_type == DT_REG ? S_IFREG : S_IFLNK;
    } else if (Calls().lstat(path.c_str(), &status) != 0) {
      if (!Missing()) fail("look at", path);
      continue;
    }
    if (S_ISDIR(status.st_mode)) {
      Walk(path, suffix, found, failures);
    } else if (S_ISREG(status.st_mode) && name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      found.push_back(path);
    }
  }
  Calls().closedir(listing);
}

}  // namespace

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives "".
std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StillAsRead(const std::string& path, const FileVersion& version) {
  struct stat status {};
  const auto same = [](const timespec& left, const timespec& right) {
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
  };
  return version.settled && Calls().lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_dev == version.device && status.st_ino == version.inode && status.st_size == version.size &&
         same(status.st_mtim, version.modified) && same(status.st_ctim, version.changed);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, std::string* why, bool* missing,
                                           FileVersion* version) {
  std::string ignored;
  if (why == nullptr) why = &ignored;
  bool ignored_missing = false;
  if (missing == nullptr) missing = &ignored_missing;
  // Without blocking: a FIFO with no writer is seen for what it is at once.
  const int descriptor = Calls().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  *missing = descriptor < 0 && Missing();
  if (descriptor < 0) {
    if (!Missing() && errno != ELOOP && errno != ENXIO) *why = Reason("read", path);  // a link or a FIFO is no file
    return std::nullopt;
  }
  struct stat status {};
  std::optional<std::string> bytes;
  if (Calls().fstat(descriptor, &status) != 0) {
    *why = Reason("read", path);
  } else if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) <= limit) {
    // The size it has now is read, no second read to find an end that is
    // known: a file that grows meanwhile is read as it was.
    const auto expected = static_cast<std::size_t>(status.st_size);
    std::string read_bytes(expected, '\0');
    std::size_t done = 0;
    ssize_t got = 1;
    while (done != expected && (got = Calls().read(descriptor, read_bytes.data() + done, expected - done)) > 0) {
      done += static_cast<std::size_t>(got);
    }
    read_bytes.resize(done);  // one that shrank since
    if (got < 0) {
      *why = Reason("read", path);
    } else {
      bytes = std::move(read_bytes);
      if (version != nullptr) *version = VersionOf(status);
    }
  }
  Calls().close(descriptor);
  return bytes;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string stem = ParentOf(path) + "/." + FileNameOf(path) + kTemporaryMark;
  std::string temporary;
  int descriptor = OpenTemporary(stem, temporary);
  // The folders are made when the first file finds them missing.
  if (descriptor < 0 && Missing()) {
    if (!MakeFolders(ParentOf(path), why)) return false;
    descriptor = OpenTemporary(stem, temporary);
  }
  if (descriptor < 0) {
    *why = Reason("write in", ParentOf(path));
    return false;
  }
  ::flock(descriptor, LOCK_EX | LOCK_NB);  // where a lock is refused, a sweep's is too
  // Renamed while the lock is held: a sweep never takes a live temporary.
  const bool written = WriteAll(descriptor, bytes) && (!UmaskTakesFromFiles() || Calls().fchmod(descriptor, 0644) == 0);
  const bool placed = written && Calls().rename(temporary.c_str(), path.c_str()) == 0;
  if (!placed) {
    *why = Reason(written ? "put in place" : "write", path);
    Calls().unlink(temporary.c_str());
  }
  if (Calls().close(descriptor) != 0 && placed) {
    *why = Reason("write", path);  // the bytes may not have reached the file
    return false;
  }
  return placed;
}

NewFile WriteNewFile(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string folder = ParentOf(path);
  const auto open_unnamed = [&] { return Calls().open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644); };
  int descriptor = open_unnamed();
  if (descriptor < 0 && Missing()) {
    if (!MakeFolders(folder, why)) return NewFile::kFailed;
    descriptor = open_unnamed();
  }
  // EISDIR: a kernel that knows no O_TMPFILE takes it for O_DIRECTORY.
  if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) return NewFile::kUnsupported;
  if (descriptor < 0) {
    *why = Reason("write in", folder);
    return NewFile::kFailed;
  }
  if (!WriteAll(descriptor, bytes) || (UmaskTakesFromFiles() && Calls().fchmod(descriptor, 0644) != 0)) {
    *why = Reason("write", path);
    Calls().close(descriptor);
    return NewFile::kFailed;
  }
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor);
  if (Calls().linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    const int error = errno;
    Calls().close(descriptor);
    if (error == EEXIST) return NewFile::kThere;
    if (error == ENOENT) return NewFile::kUnsupported;  // no /proc (or the folder went meanwhile)
    errno = error;
    *why = Reason("put in place", path);
    return NewFile::kFailed;
  }
  if (Calls().close(descriptor) != 0) {
    *why = Reason("write", path);  // the bytes may not have reached the file
    return NewFile::kFailed;
  }
  return NewFile::kWritten;
}

bool IsTemporaryName(const std::string& name) {
  const std::string mark = kTemporaryMark;
  const std::size_t tail = mark.size() + 6;
  return name.size() > tail + 1 && name[0] == '.' && name.compare(name.size() - tail, mark.size(), mark) == 0;
}

std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  DIR* listing = Calls().opendir(folder.c_str());
  if (listing == nullptr) return found;
  while (const dirent* entry = Calls().readdir(listing)) {
    if (IsTemporaryName(entry->d_name)) found.push_back(folder + "/" + entry->d_name);
  }
  Calls().closedir(listing);
  std::sort(found.begin(), found.end());
  return found;
}

bool WriterIsGone(const std::string& temporary) {
  const int descriptor = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat opened {};
  struct stat named {};
  // The same file still has the name once its lock is ours: not renamed meanwhile.
  const bool gone = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &opened) == 0 &&
                    S_ISREG(opened.st_mode) && ::lstat(temporary.c_str(), &named) == 0 &&
                    named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
  ::close(descriptor);
  return gone;
}

bool RemoveFile(const std::string& path, std::string* why) {
  if (Calls().unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  *why = Reason("remove", path);
  return false;
}

void RemoveEmptyFoldersUpTo(std::string folder, const std::string& stop) {
  while (folder.size() > stop.size() && folder.compare(0, stop.size(), stop) == 0 &&
         Calls().rmdir(folder.c_str()) == 0) {
    folder = ParentOf(folder);
  }
}

std::vector<std::string> FilesBelow(const std::string& root, const std::string& suffix,
                                    std::vector<std::string>* failures) {
  std::vector<std::string> found;
  Walk(root, suffix, found, failures);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace tavlek::menu
