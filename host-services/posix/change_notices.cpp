/*
 * Turns folder changes and stop or reload signals into descriptors that one poll can wait on. A
 * caller watches folders, waits with WaitForAny, then calls Read on what is ready; both Read
 * methods empty their nonblocking queue before returning. SignalNotices blocks its signals for as
 * long as it lives, which is also what lets StopPending see one that has not been read yet.
 */
#include "host-services/change_notices.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "host-services/system_calls.h"

namespace tavlek::cli::sys {
namespace {

// Every change that can alter what a Start menu holds; a file written in
// many small writes is one notice when it is closed.
constexpr std::uint32_t kFolderChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                         IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW |
                                         IN_EXCL_UNLINK;

// Blocking, the descriptor and unblocking share this one set, so a signal added here is handled in
// all three.
sigset_t NoticeSignals() {
  sigset_t signals;
  ::sigemptyset(&signals);
  ::sigaddset(&signals, SIGTERM);
  ::sigaddset(&signals, SIGINT);
  ::sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

FolderWatcher::FolderWatcher() {
  descriptor_ = Calls().inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor_ < 0) why_ = std::string("no folder watches: ") + std::strerror(errno);
}

FolderWatcher::~FolderWatcher() {
  if (descriptor_ >= 0) Calls().close(descriptor_);
}

int FolderWatcher::Watch(const std::string& folder, bool* limit_reached, std::string* why) {
  *limit_reached = false;
  // Adding a folder that is already watched gives the same watch number again, so one number can
  // stand for two calls.
  const int watch = Calls().inotify_add_watch(descriptor_, folder.c_str(), kFolderChanges);
  if (watch >= 0) return watch;
  *limit_reached = errno == ENOSPC;
  *why = folder + ": " + std::strerror(errno);
  return -1;
}

// The kernel answers a removal with a final event for that watch, which Read reports as unwatched;
// changes queued earlier can still come before it.
void FolderWatcher::Unwatch(int watch) {
  Calls().inotify_rm_watch(descriptor_, watch);
}

std::vector<FolderChange> FolderWatcher::Read() {
  std::vector<FolderChange> changes;
  alignas(inotify_event) char buffer[65536];
  for (;;) {
    const ssize_t got = Calls().read(descriptor_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // An empty queue ends the loop here with EAGAIN, the usual way out, since the descriptor does
    // not block.
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in length: len counts the name with its NUL padding and is 0 when the change
      // concerns the watched folder itself.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      FolderChange change;
      change.watch = event->wd;
      if (event->len > 0) change.name = event->name;
      change.folder = (event->mask & IN_ISDIR) != 0;
      change.arrived = (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
      change.left = (event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
      change.self_gone = (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0;
      change.unwatched = (event->mask & IN_IGNORED) != 0;
      // An overflow means that events were lost; it belongs to no folder, and its watch number is
      // -1.
      change.overflow = (event->mask & IN_Q_OVERFLOW) != 0;
      changes.push_back(std::move(change));
    }
  }
  return changes;
}

long FolderWatchLimit() {
  std::FILE* file = std::fopen("/proc/sys/fs/inotify/max_user_watches", "r");
  if (file == nullptr) return -1;
  long limit = -1;
  if (std::fscanf(file, "%ld", &limit) != 1) limit = -1;
  std::fclose(file);
  return limit;
}

SignalNotices::SignalNotices() {
  const sigset_t signals = NoticeSignals();
  // Blocking must come first: an unblocked signal would take its normal effect, ending the process
  // by default, instead of waiting for the descriptor.
  if (::sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return;
  descriptor_ = Calls().signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

SignalNotices::~SignalNotices() {
  if (descriptor_ >= 0) Calls().close(descriptor_);
  // A signal still pending and unread is delivered as soon as it is unblocked.
  const sigset_t signals = NoticeSignals();
  ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

std::vector<SignalNotice> SignalNotices::Read() {
  std::vector<SignalNotice> notices;
  signalfd_siginfo info{};
  while (Calls().read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    notices.push_back(info.ssi_signo == SIGHUP ? SignalNotice::kReload : SignalNotice::kStop);
  }
  return notices;
}

std::vector<bool> WaitForAny(const std::vector<int>& descriptors, int timeout_ms) {
  std::vector<pollfd> waits;
  for (const int descriptor : descriptors) waits.push_back({descriptor, POLLIN, 0});
  // An interrupted wait starts again with the full timeout.
  while (Calls().poll(waits.data(), waits.size(), timeout_ms) < 0 && errno == EINTR) {
  }
  std::vector<bool> ready;
  // Errors and hang-ups count as ready, so that the caller's read meets them. After a failed poll
  // every entry stays false.
  for (const pollfd& wait : waits) ready.push_back((wait.revents & (POLLIN | POLLERR | POLLHUP)) != 0);
  return ready;
}

// Looks without consuming, so a later Read still returns the signal. A pending SIGHUP does not
// count as a stop.
bool StopPending() {
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  return ::sigismember(&pending, SIGTERM) == 1 || ::sigismember(&pending, SIGINT) == 1;
}

}  // namespace tavlek::cli::sys
