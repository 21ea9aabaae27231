// The prefix a native run works on: it must be one (or be made one when
// asked), a log names it by one absolute path, and one host at a time works
// on it.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "host-services/posix/errors.h"
#include "host-services/posix/hive_files.h"
#include "host-services/system.h"
#include "host-services/system_calls.h"

namespace tavlek::cli::sys {

std::string PrefixIdentity() {
  const std::string folder = PrefixInUse();
  char resolved[PATH_MAX];
  return ::realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

namespace {

// A look that fails for another reason than nothing being there is no "not
// a folder": `failed` says so, with the reason kept.
bool IsFolder(const std::string& path, bool* failed = nullptr) {
  struct stat info;
  if (Calls().stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  if (failed != nullptr && errno != ENOENT && errno != ENOTDIR) {
    *failed = true;
    RememberError("cannot look at " + path + ": " + std::strerror(errno));
  }
  return false;
}

bool Exists(const std::string& path) {
  struct stat info;
  return Calls().lstat(path.c_str(), &info) == 0;
}

bool MakeFolders(const std::string& path) {
  for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (Calls().mkdir(path.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return Calls().mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

// A registry file that is there but no regular file would hang or flood the
// reading of it: named now, before anything runs.
bool HivesAreFiles(const std::string& folder) {
  for (const char* hive : kHiveFiles) {
    const std::string path = folder + "/" + hive;
    struct stat info;
    if (Calls().stat(path.c_str(), &info) != 0) continue;  // a prefix without it has no registry there
    if (!S_ISREG(info.st_mode)) {
      RememberError(path + " is " + (S_ISDIR(info.st_mode) ? "a folder" : "no regular file") + ", not a registry file");
      return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > kLargestHive) {
      RememberError(path + " holds more than " + std::to_string(kLargestHive) + " bytes, more than a registry file");
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckPrefix(bool create) {
  const std::string folder = PrefixInUse();
  bool failed = false;
  const bool looks_like_one = IsFolder(folder + "/drive_c", &failed) || IsFolder(folder + "/dosdevices", &failed);
  if (looks_like_one) return HivesAreFiles(folder);
  if (failed) return false;
  if (!create) {
    RememberError(IsFolder(folder) ? "the folder " + folder +
                                         " is no Wine prefix: it has neither drive_c nor "
                                         "dosdevices (--create-prefix makes one there)"
                  : Exists(folder) ? "the Wine prefix " + folder + " is not a folder"
                                   : "there is no Wine prefix " + folder + " (--create-prefix makes one)");
    return false;
  }
  if (!MakeFolders(folder + "/drive_c")) {
    RememberError("cannot make the Wine prefix " + folder + ": " + std::strerror(errno));
    return false;
  }
  return HivesAreFiles(folder);
}

namespace {

int lock_descriptor = -1;  // held until the process ends
std::string lock_file;     // the lock file held, where the folder cannot be locked
pid_t lock_holder = 0;

// A file system that cannot lock a folder says so for every host alike (NFS
// refuses an exclusive lock on a folder opened to read); any other failure is
// this host's own, and an error: were it taken for a reason to use the file,
// two hosts would hold different locks.
bool RefusesFolderLocks(int error) {
  return error == EBADF || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

// The prefix's folder itself is locked, so that the lock leaves nothing in
// the prefix; where its file system cannot lock a folder, a lock file in it
// serves, and goes when its holder ends. -1 and errno when neither can be had.
int OpenLockable(const std::string& folder, std::string& name) {
  name = folder;
  const int descriptor = Calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (descriptor < 0) return -1;
  if (Calls().flock(descriptor, LOCK_EX | LOCK_NB) == 0 || !RefusesFolderLocks(errno)) return descriptor;
  Calls().close(descriptor);
  name = folder + "/.tavlek-lock";
  return Calls().open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Whether the lock file locked is still the one of that name: its holder
// removes it as it ends, and a host that waited on it must lock the next.
bool StillNamed(int descriptor, const std::string& name) {
  struct stat opened;
  struct stat named;
  return Calls().fstat(descriptor, &opened) == 0 && Calls().lstat(name.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removed while still locked, by the process that locked it (not a child).
void RemoveLockFile() {
  if (!lock_file.empty() && ::getpid() == lock_holder) Calls().unlink(lock_file.c_str());
}

}  // namespace

bool LockPrefix(double wait_seconds, void (*waiting)(const std::string&)) {
  if (lock_descriptor >= 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait_seconds);
  bool told = false;
  for (;;) {
    std::string locked;
    const int descriptor = OpenLockable(PrefixInUse(), locked);
    if (descriptor < 0) {
      RememberError("cannot lock the prefix " + locked + ": " + std::strerror(errno));
      return false;
    }
    while (Calls().flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        RememberError("cannot lock the prefix " + locked + ": " + std::strerror(errno));
        Calls().close(descriptor);
        return false;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        RememberError("another tavlek is still working on the prefix " + PrefixInUse() +
                      " (--wait SECONDS waits longer)");
        Calls().close(descriptor);
        return false;
      }
      if (!told && waiting != nullptr) waiting(locked);
      told = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (locked == PrefixInUse()) {
      // Where the folder locks, no host uses the file: one there was left by
      // an older host, or came with the prefix from a file system that could not.
      Calls().unlink((locked + "/.tavlek-lock").c_str());
      lock_descriptor = descriptor;
      return true;
    }
    if (StillNamed(descriptor, locked)) {
      lock_descriptor = descriptor;
      lock_file = locked;
      lock_holder = ::getpid();
      std::atexit(RemoveLockFile);
      return true;
    }
    Calls().close(descriptor);
  }
}

}  // namespace tavlek::cli::sys
