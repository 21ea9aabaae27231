/*
 * Builds a system call table whose entries first count themselves and then either fail as planned
 * or go on to the real call. UseFailingCalls stores the plan, clears the counters and installs the
 * table; from then on the entries work on that shared state, and CallsMade shows it. The state is
 * plain globals without a lock, so the calls under test should come from one thread.
 */
#include "failing_system_calls.h"

#include <cerrno>

#include "host-services/system_calls.h"

namespace tavlek::cli::testing {
namespace {

// The plan and the counters live at namespace scope because the table's lambdas capture nothing.
Fault planned;
CallCounts made{};
const sys::SystemCalls real = sys::RealSystemCalls();

// Counts the call; true when it is the one to fail (errno is set).
bool Fails(CallKind kind) {
  // The count goes up before the comparison, so the first call is number 1 and the default nth of
  // 0 matches none. With kind kRead and nth 3, reads 1 and 2 go through, the third fails and the
  // fourth goes through again.
  const int n = ++made[static_cast<std::size_t>(kind)];
  if (kind != planned.kind || n != planned.nth) return false;
  errno = planned.error;
  return true;
}

sys::SystemCalls FailingCalls() {
  using K = CallKind;
  sys::SystemCalls calls = real;  // the notices' calls are not failed here
  calls.open = [](const char* p, int f, mode_t m) { return Fails(K::kOpen) ? -1 : real.open(p, f, m); };
  calls.openat = [](int d, const char* p, int f, mode_t m) { return Fails(K::kOpenAt) ? -1 : real.openat(d, p, f, m); };
  calls.read = [](int d, void* b, size_t n) { return Fails(K::kRead) ? ssize_t{-1} : real.read(d, b, n); };
  calls.write = [](int d, const void* b, size_t n) { return Fails(K::kWrite) ? ssize_t{-1} : real.write(d, b, n); };
  // A close that fails has closed the descriptor all the same (Linux).
  calls.close = [](int d) {
    // The planned errno is saved before the real close, which may overwrite it, and put back
    // afterwards.
    const bool fails = Fails(K::kClose);
    const int error = errno;
    const int result = real.close(d);
    if (!fails) return result;
    errno = error;
    return -1;
  };
  calls.mkdir = [](const char* p, mode_t m) { return Fails(K::kMkdir) ? -1 : real.mkdir(p, m); };
  calls.rmdir = [](const char* p) { return Fails(K::kRmdir) ? -1 : real.rmdir(p); };
  // For this and the other calls that change files, a planned failure skips the real call, so the
  // file system stays as it was.
  calls.unlink = [](const char* p) { return Fails(K::kUnlink) ? -1 : real.unlink(p); };
  calls.rename = [](const char* a, const char* b) { return Fails(K::kRename) ? -1 : real.rename(a, b); };
  calls.stat = [](const char* p, struct stat* s) { return Fails(K::kStat) ? -1 : real.stat(p, s); };
  calls.lstat = [](const char* p, struct stat* s) { return Fails(K::kLstat) ? -1 : real.lstat(p, s); };
  calls.fstat = [](int d, struct stat* s) { return Fails(K::kFstat) ? -1 : real.fstat(d, s); };
  calls.opendir = [](const char* p) { return Fails(K::kOpendir) ? nullptr : real.opendir(p); };
  // A planned failure leaves the descriptor open and still the caller's to close, as a real
  // fdopendir failure does.
  calls.fdopendir = [](int d) { return Fails(K::kFdopendir) ? nullptr : real.fdopendir(d); };
  // A null from readdir also means the end of the folder; errno, set by Fails, is what tells the
  // two apart.
  calls.readdir = [](DIR* f) { return Fails(K::kReaddir) ? nullptr : real.readdir(f); };
  // The stream is really closed even when failure is reported, so its descriptor is not leaked.
  calls.closedir = [](DIR* f) { return Fails(K::kClosedir) ? (real.closedir(f), -1) : real.closedir(f); };
  calls.fsync = [](int d) { return Fails(K::kFsync) ? -1 : real.fsync(d); };
  calls.flock = [](int d, int o) { return Fails(K::kFlock) ? -1 : real.flock(d, o); };
  calls.ftruncate = [](int d, off_t n) { return Fails(K::kFtruncate) ? -1 : real.ftruncate(d, n); };
  calls.fchmod = [](int d, mode_t m) { return Fails(K::kFchmod) ? -1 : real.fchmod(d, m); };
  calls.mkstemp = [](char* t) { return Fails(K::kMkstemp) ? -1 : real.mkstemp(t); };
  calls.syncfs = [](int d) { return Fails(K::kSyncfs) ? -1 : real.syncfs(d); };
  calls.linkat = [](int fd, const char* f, int td, const char* t, int o) {
    return Fails(K::kLinkat) ? -1 : real.linkat(fd, f, td, t, o);
  };
  return calls;
}

}  // namespace

const char* NameOf(CallKind kind) {
  // Indexed by the enum's value, so the names must keep the order of CallKind and grow with it.
  // kCount has no name here and must not be passed.
  static const char* const kNames[] = {"open",      "openat",    "read",    "write",    "close", "mkdir",
                                       "rmdir",     "unlink",    "rename",  "stat",     "lstat", "fstat",
                                       "opendir",   "fdopendir", "readdir", "closedir", "fsync", "flock",
                                       "ftruncate", "fchmod",    "mkstemp", "syncfs",   "linkat"};
  return kNames[static_cast<std::size_t>(kind)];
}

void UseFailingCalls(const Fault& fault) {
  // The plan and the zeroed counters are set before the table goes in. A second call starts
  // counting afresh and does not stack, as the new table is built on the real calls.
  planned = fault;
  made = {};
  sys::UseSystemCalls(FailingCalls());
}

const CallCounts& CallsMade() {
  // This refers to the live counters: later calls change it and UseFailingCalls clears it, so copy
  // it to keep a result.
  return made;
}

}  // namespace tavlek::cli::testing
