// Notices for the host's long-running work (menu watch): changes of folders
// (inotify) and the stop and reload signals, each read from a descriptor, so
// that one wait sleeps on all of them and nothing wakes the process while
// nothing happens. Natively only: Windows has no Wine prefixes to watch.
#pragma once

#include <string>
#include <vector>

namespace tavlek::cli::sys {

struct FolderChange {
  int watch = -1;          // the folder's watch; -1 for a notice of the queue itself
  std::string name;        // the entry of the folder that changed; "" for the folder itself
  bool folder = false;     // the entry is a folder
  bool arrived = false;    // the entry was made or moved in
  bool left = false;       // the entry was deleted or moved away
  bool self_gone = false;  // the watched folder itself was deleted or moved away
  bool unwatched = false;  // the watch is gone (its folder removed, or Unwatch)
  bool overflow = false;   // the queue was full: notices were lost
};

class FolderWatcher {
 public:
  FolderWatcher();
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  bool ok() const { return descriptor_ >= 0; }
  const std::string& why() const { return why_; }  // why it could not be opened
  int descriptor() const { return descriptor_; }

  // Watches the folder at `folder`, a link there not followed: its watch, or
  // -1 with `limit_reached` set when the system's limit of watches is
  // reached, or -1 and `why` for another reason.
  int Watch(const std::string& folder, bool* limit_reached, std::string* why);
  void Unwatch(int watch);
  // The notices at hand, without waiting.
  std::vector<FolderChange> Read();

 private:
  int descriptor_ = -1;
  std::string why_;
};

// The system's limit of folder watches a user may hold
// (fs.inotify.max_user_watches); -1 when it cannot be read.
long FolderWatchLimit();

enum class SignalNotice { kStop, kReload };

// SIGTERM and SIGINT (kStop) and SIGHUP (kReload), blocked for the process
// while this lives and read from a descriptor instead. Programs it starts
// meanwhile inherit them blocked: a stop reaches them through StopPending,
// between two files, never in the middle of one.
class SignalNotices {
 public:
  SignalNotices();
  ~SignalNotices();
  SignalNotices(const SignalNotices&) = delete;
  SignalNotices& operator=(const SignalNotices&) = delete;

  bool ok() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  std::vector<SignalNotice> Read();  // without waiting

 private:
  int descriptor_ = -1;
};

// Sleeps until one of `descriptors` can be read, or `timeout_ms` have passed
// (-1: no time limit): for each, whether it can be read.
std::vector<bool> WaitForAny(const std::vector<int>& descriptors, int timeout_ms);

// Whether SIGTERM or SIGINT waits, blocked, for this process: a program
// started by a watcher stops between two files when it does.
bool StopPending();

}  // namespace tavlek::cli::sys
