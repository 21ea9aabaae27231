#include "prefix/folder_names.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "prefix/name_fold.h"
#include "prefix/save_temporaries.h"

namespace tavlek::prefix {
namespace {

// Enough for the folders a setup works in at once (the Programs folder and
// the groups it fills by turns); the least recently used is let go beyond it.
// A watch pins its folder's inode, so while a table lives no other folder can
// come to have its inode number.
constexpr std::size_t kMaxTables = 64;
// Paths remembered as read once for a save before their table is made; past
// it they start over (each then costs one more read).
constexpr std::size_t kMaxPathsReadForSave = 4096;
constexpr std::uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose every change, by any process on this machine, raises
// inotify events. Others (NFS, SMB, FUSE, 9p, ...) may change underneath
// without one: their folders are read on every lookup.
bool RaisesEventsForEveryChange(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0xF2F52010:  // f2fs
    case 0x3153464A:  // jfs
    case 0xCA451A4E:  // bcachefs
    // overlayfs (containers): every change made through the mount, which is
    // how the processes that share it make theirs
    case 0x794C7630: return true;
    default: return false;
  }
}

struct FolderKey {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderKey& other) const { return device == other.device && inode == other.inode; }
};
struct FolderKeyHash {
  std::size_t operator()(const FolderKey& key) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(key.inode) * 31 + key.device);
  }
};

bool IsAsciiName(const std::string& name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Names hashed and compared by their folded form (FNV-1a over its UTF-16
// units), so that the variants of a name fall together.
struct FoldedHash {
  std::size_t operator()(const std::string& name) const {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&](char16_t unit) { hash = (hash ^ unit) * 1099511628211ULL; };
    if (IsAsciiName(name)) {
      for (const char c : name) mix(static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c));
    } else {
      thread_local std::u16string folded;
      FoldNameInto(name, folded);
      for (const char16_t unit : folded) mix(unit);
    }
    return static_cast<std::size_t>(hash);
  }
};
struct FoldedEqual {
  bool operator()(const std::string& left, const std::string& right) const {
    if (IsAsciiName(left) && IsAsciiName(right)) {
      if (left.size() != right.size()) return false;
      for (std::size_t i = 0; i < left.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
        if (upper(left[i]) != upper(right[i])) return false;
      }
      return true;
    }
    thread_local std::u16string folded_left;
    thread_local std::u16string folded_right;
    FoldNameInto(left, folded_left);
    FoldNameInto(right, folded_right);
    return folded_left == folded_right;
  }
};

// The names of one folder, each kept once as spelled (about 56 bytes a short
// name); a folder may hold several that differ in letter case only.
class NameTable {
 public:
  void Insert(std::string_view name) {
    if (Exact(name) != nullptr) return;
    names_.insert(key_);
    if (HasSaveTemporaryStem(name)) temporaries_.push_back(key_);
  }
  void Erase(std::string_view name) {
    key_.assign(name);
    auto [at, end] = names_.equal_range(key_);
    for (; at != end; ++at) {
      if (*at == key_) {
        names_.erase(at);
        break;
      }
    }
    if (HasSaveTemporaryStem(name)) {
      const auto temporary = std::find(temporaries_.begin(), temporaries_.end(), key_);
      if (temporary != temporaries_.end()) temporaries_.erase(temporary);
    }
  }
  const std::vector<std::string>& temporaries() const { return temporaries_; }
  // The name as spelled when the folder holds it, else any variant of it.
  const std::string* Find(std::string_view name) {
    key_.assign(name);
    const std::string* variant = nullptr;
    for (auto [at, end] = names_.equal_range(key_); at != end; ++at) {
      if (*at == key_) return &*at;
      if (variant == nullptr) variant = &*at;
    }
    return variant;
  }

 private:
  const std::string* Exact(std::string_view name) {
    key_.assign(name);
    for (auto [at, end] = names_.equal_range(key_); at != end; ++at) {
      if (*at == key_) return &*at;
    }
    return nullptr;
  }

  std::unordered_multiset<std::string, FoldedHash, FoldedEqual> names_;
  std::vector<std::string> temporaries_;  // the names of save temporaries among them (most folders: none)
  std::string key_;                       // reused for every lookup: no allocation once it has grown
};

struct WatchedFolder {
  int watch;
  std::shared_ptr<const OpenFolder> folder;
  std::uint64_t last_used;
  std::string path;  // where it was last looked up
  bool last_missed = false;
  NameTable names;
};

// Calls `each` with every name in the folder open as `descriptor`, "." and
// ".." left out; false when the folder could not be read to its end.
template <typename Each>
bool ReadNames(int descriptor, Each each) {
  alignas(8) char buffer[32768];
  for (;;) {
    const long got = ::syscall(SYS_getdents64, descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (long at = 0; at < got;) {
      // struct linux_dirent64: inode, offset, record length, type, name
      unsigned short length;
      std::memcpy(&length, buffer + at + 16, sizeof length);
      const char* name = buffer + at + 19;
      if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) each(std::string_view(name));
      at += length;
    }
  }
}

// The entry of the folder open as `descriptor` whose name equals `name`
// apart from letter case (the exact spelling wins) into `result`, and the
// names of save temporaries it holds; false when it could not be read to its end.
bool ReadForEntry(int descriptor, std::string_view name, FolderLookup& result, std::vector<std::string>* temporaries) {
  std::u16string wanted;
  FoldNameInto(name, wanted);
  std::u16string folded;
  result = {FolderLookup::Outcome::kMissing, std::string(name)};
  return ReadNames(descriptor, [&](std::string_view entry) {
    if (temporaries != nullptr && HasSaveTemporaryStem(entry)) temporaries->emplace_back(entry);
    if (result.outcome == FolderLookup::Outcome::kFound && result.name == name) return;
    FoldNameInto(entry, folded);
    if (folded != wanted) return;
    if (result.outcome != FolderLookup::Outcome::kFound || entry == name) result.name = std::string(entry);
    result.outcome = FolderLookup::Outcome::kFound;
  });
}

std::atomic<bool> forked{false};

class Watcher;
Watcher& TheWatcher();
void BeforeFork();
void AfterForkInParent();
void AfterForkInChild();
void RemoveWatchesBeforeExit();

class Watcher {
 public:
  FolderLookup Find(const std::string& folder, const struct stat& info, std::string_view name) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (forked.exchange(false)) ForgetAfterFork();
    if (Ready()) Drain();
    if (!Ready()) return Scan(folder, name);  // (a new instance after an overflow)
    const FolderKey key{info.st_dev, info.st_ino};
    auto found = folders_.find(key);
    if (found == folders_.end()) found = Watch(folder, key);
    if (found == folders_.end()) return Scan(folder, name);
    found->second.last_used = ++clock_;
    if (found->second.path != folder) {
      found->second.path = folder;
      by_path_[folder] = key;
    }
    const std::string* entry = found->second.names.Find(name);
    found->second.last_missed = entry == nullptr;
    if (entry != nullptr) return {FolderLookup::Outcome::kFound, *entry, found->second.folder};
    return {FolderLookup::Outcome::kMissing, std::string(name), found->second.folder};
  }

  bool LastMissed(const std::string& folder) {
    const std::lock_guard<std::mutex> hold(mutex_);
    const WatchedFolder* watched = ByPath(folder);
    return watched != nullptr && watched->last_missed;
  }

  void NoteFound(const std::string& folder) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (WatchedFolder* watched = ByPath(folder)) watched->last_missed = false;
  }

  std::optional<FolderLookup> FindKnown(const std::string& folder, std::string_view name) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (forked.load() || events_ < 0) return std::nullopt;
      const auto seen = by_path_.find(folder);
      if (seen == by_path_.end()) return std::nullopt;
      if (folders_.count(seen->second) == 0) {
        by_path_.erase(seen);
        return std::nullopt;
      }
    }
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return Find(folder, info, name);
  }

  // Whether this is the first lookup for a save at a path that has no table,
  // and is to be answered by reading the folder through (ReadForFirstSave).
  bool FirstSaveLookupAt(const std::string& folder) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (ByPath(folder) != nullptr || read_for_save_.count(folder) != 0) return false;
    if (read_for_save_.size() >= kMaxPathsReadForSave) read_for_save_.clear();
    read_for_save_.insert(folder);
    return true;
  }

  std::optional<std::vector<std::string>> Temporaries(const OpenFolder& folder) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (forked.load() || events_ < 0) return std::nullopt;
    // No drain: the table is as current as the lookup that handed out `folder`.
    for (const auto& [key, watched] : folders_) {
      if (watched.folder.get() == &folder) return watched.names.temporaries();
    }
    return std::nullopt;
  }

  bool Holds(const struct stat& info) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (forked.load() || events_ < 0) return false;
    Drain();
    return folders_.count({info.st_dev, info.st_ino}) != 0;
  }

  std::mutex& mutex() { return mutex_; }

  // A process that exits holding watches waits for the kernel to retire
  // them (measured: 5 to 15 ms an instance, more than a thousand lookups
  // save); removed first, they cost nothing at exit. The instance itself
  // stays open: closing it here would wait just the same. A forked child
  // leaves alone the watches it shares with its parent.
  void RemoveWatchesAtExit() {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (forked.load() || events_ < 0) return;
    for (const auto& [key, watched] : folders_) ::inotify_rm_watch(events_, watched.watch);
    folders_.clear();
    by_watch_.clear();
    by_path_.clear();
  }

 private:
  WatchedFolder* ByPath(const std::string& folder) {
    if (by_path_.empty()) return nullptr;
    const auto seen = by_path_.find(folder);
    if (seen == by_path_.end()) return nullptr;
    const auto watched = folders_.find(seen->second);
    return watched != folders_.end() ? &watched->second : nullptr;
  }

  // The inotify instance, made on first use; false when there is none to be had.
  bool Ready() {
    if (events_ >= 0) return true;
    if (unavailable_) return false;
    static const bool registered = ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild) == 0 &&
                                   std::atexit(&RemoveWatchesBeforeExit) == 0;
    events_ = registered ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
    unavailable_ = events_ < 0;
    return !unavailable_;
  }

  // The child shares the parent's inotify instance: reading it would take the
  // parent's events. It starts over with an instance of its own.
  void ForgetAfterFork() {
    folders_.clear();
    by_watch_.clear();
    by_path_.clear();
    if (events_ >= 0) ::close(events_);
    events_ = -1;
    unavailable_ = false;
    stem_.clear();
  }

  void DropAll() {
    folders_.clear();
    by_watch_.clear();
    by_path_.clear();
    // A fresh instance: the old one's queue holds nothing worth reading now.
    ::close(events_);
    events_ = -1;
  }

  void Drop(int watch, bool remove_watch) {
    const auto key = by_watch_.find(watch);
    if (key == by_watch_.end()) return;
    const auto folder = folders_.find(key->second);
    if (folder != folders_.end()) {
      if (remove_watch) ::inotify_rm_watch(events_, watch);
      const auto seen = by_path_.find(folder->second.path);
      if (seen != by_path_.end() && seen->second == folder->first) by_path_.erase(seen);
      folders_.erase(folder);
    }
    by_watch_.erase(key);
  }

  // Every event queued so far, applied to the tables. A name moved away by
  // anyone but our own saves (their temporary files) drops the table: an
  // exchange of two names (RENAME_EXCHANGE) reads as two moves, each away
  // from a name that still exists.
  void Drain() {
    alignas(inotify_event) static char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(events_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          DropAll();
          return;
        }
        if (event->mask & IN_IGNORED) {
          Drop(event->wd, /*remove_watch=*/false);
          continue;
        }
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
          Drop(event->wd, /*remove_watch=*/true);
          continue;
        }
        const auto key = by_watch_.find(event->wd);
        if (key == by_watch_.end() || event->len == 0) continue;
        NameTable& names = folders_.at(key->second).names;
        const std::string_view name(event->name);
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
          names.Insert(name);
        } else if (event->mask & IN_DELETE) {
          names.Erase(name);
        } else if (event->mask & IN_MOVED_FROM) {
          if (name.substr(0, TemporaryStemLocked().size()) == TemporaryStemLocked()) {
            names.Erase(name);
          } else {
            Drop(event->wd, /*remove_watch=*/true);
          }
        }
      }
      // A read that left room for another event emptied the queue.
      if (static_cast<std::size_t>(got) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer) break;
    }
  }

  const std::string& TemporaryStemLocked() {
    if (stem_.empty()) stem_ = SaveTemporaryStem();
    return stem_;
  }

  // A table for the folder that `key` names: watched before it is read, so
  // that a change made while it is read is applied after it. end() when the
  // folder cannot be watched (or is no longer the one that was looked at).
  std::unordered_map<FolderKey, WatchedFolder, FolderKeyHash>::iterator Watch(const std::string& folder,
                                                                              const FolderKey& key) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return folders_.end();
    struct stat opened;
    struct statfs system;
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(descriptor);
    int watch = -1;
    if (::fstat(descriptor, &opened) == 0 && FolderKey{opened.st_dev, opened.st_ino} == key &&
        ::fstatfs(descriptor, &system) == 0 && RaisesEventsForEveryChange(system.f_type)) {
      if (folders_.size() >= kMaxTables) LetLeastRecentGo();
      // Through the descriptor, so that the watch is on the folder opened.
      watch = ::inotify_add_watch(events_, by_descriptor.c_str(), kWatchedEvents);
    }
    if (watch < 0 || by_watch_.count(watch) != 0) {
      ::close(descriptor);
      return folders_.end();
    }
    // The descriptor stays open with the table, for the saves into it.
    WatchedFolder watched{watch, std::make_shared<const OpenFolder>(descriptor), ++clock_, folder, false, {}};
    const bool read = ReadNames(descriptor, [&](std::string_view name) { watched.names.Insert(name); });
    if (!read) {
      ::inotify_rm_watch(events_, watch);
      return folders_.end();
    }
    by_watch_[watch] = key;
    by_path_[folder] = key;
    return folders_.emplace(key, std::move(watched)).first;
  }

  void LetLeastRecentGo() {
    auto oldest = folders_.begin();
    for (auto at = folders_.begin(); at != folders_.end(); ++at) {
      if (at->second.last_used < oldest->second.last_used) oldest = at;
    }
    if (oldest != folders_.end()) Drop(oldest->second.watch, /*remove_watch=*/true);
  }

  // The folder read through, as when no table can be had.
  static FolderLookup Scan(const std::string& folder, std::string_view name) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return {FolderLookup::Outcome::kNoFolder, std::string(name)};
    FolderLookup result;
    ReadForEntry(descriptor, name, result, /*temporaries=*/nullptr);
    ::close(descriptor);
    return result;
  }

  std::mutex mutex_;
  int events_ = -1;
  bool unavailable_ = false;
  std::uint64_t clock_ = 0;
  std::string stem_;
  std::unordered_map<FolderKey, WatchedFolder, FolderKeyHash> folders_;
  std::unordered_map<int, FolderKey> by_watch_;
  // The folder a path last led to (FindKnown's guess, checked by a stat).
  std::unordered_map<std::string, FolderKey> by_path_;
  // The paths that a save's lookup read through once (FirstSaveLookupAt).
  std::unordered_set<std::string> read_for_save_;
};

Watcher& TheWatcher() {
  static Watcher* watcher = new Watcher();  // never destroyed: lookups may come from other static destructors
  return *watcher;
}

// No other thread holds the tables while the process forks: the child gets
// them whole, and drops them.
void BeforeFork() {
  TheWatcher().mutex().lock();
}
void AfterForkInParent() {
  TheWatcher().mutex().unlock();
}
void AfterForkInChild() {
  forked.store(true);
  TheWatcher().mutex().unlock();
}
void RemoveWatchesBeforeExit() {
  TheWatcher().RemoveWatchesAtExit();
}

}  // namespace

OpenFolder::~OpenFolder() {
  ::close(descriptor_);
}

FolderLookup FindFolderEntry(const std::string& folder, std::string_view name) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return {FolderLookup::Outcome::kNoFolder, std::string(name)};
  }
  return TheWatcher().Find(folder, info, name);
}

std::optional<FolderLookup> FindInWatchedFolder(const std::string& folder, std::string_view name) {
  return TheWatcher().FindKnown(folder, name);
}

std::optional<FolderLookup> ReadForFirstSave(const std::string& folder, std::string_view name) {
  if (!TheWatcher().FirstSaveLookupAt(folder)) return std::nullopt;
  // Opened as a folder, or not at all: what FindFolderEntry's stat would tell.
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  FolderLookup result;
  std::vector<std::string> temporaries;
  if (!ReadForEntry(descriptor, name, result, &temporaries)) {
    ::close(descriptor);
    return std::nullopt;
  }
  result.folder = std::make_shared<const OpenFolder>(descriptor, std::move(temporaries));
  return result;
}

std::optional<std::vector<std::string>> SaveTemporariesIn(const OpenFolder& folder) {
  if (folder.temporaries_when_read()) return folder.temporaries_when_read();
  return TheWatcher().Temporaries(folder);
}

bool LastLookupMissedIn(const std::string& folder) {
  return TheWatcher().LastMissed(folder);
}

void NoteEntryFoundIn(const std::string& folder) {
  TheWatcher().NoteFound(folder);
}

namespace testing {
bool HasNameTable(const std::string& folder) {
  struct stat info;
  return ::stat(folder.c_str(), &info) == 0 && TheWatcher().Holds(info);
}
}  // namespace testing

}  // namespace tavlek::prefix
