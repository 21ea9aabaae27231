// Natively, every system call of the posix backend that can fail goes through
// one table, so that a test can put in a table of its own (one whose Nth call
// of a kind fails) and see what the host makes of the failure. The table in
// force holds the real calls unless a test swapped it; the host hands the
// same calls on to the parts it fills (the desktop menu's file work).
#pragma once

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

namespace tavlek::cli::sys {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*openat)(int folder, const char* path, int flags, mode_t mode);
  ssize_t (*read)(int descriptor, void* bytes, size_t size);
  ssize_t (*write)(int descriptor, const void* bytes, size_t size);
  int (*close)(int descriptor);
  int (*mkdir)(const char* path, mode_t mode);
  int (*rmdir)(const char* path);
  int (*unlink)(const char* path);
  int (*rename)(const char* from, const char* to);
  int (*stat)(const char* path, struct stat* info);
  int (*lstat)(const char* path, struct stat* info);
  int (*fstat)(int descriptor, struct stat* info);
  DIR* (*opendir)(const char* path);
  DIR* (*fdopendir)(int descriptor);
  // Sets errno and gives nullptr on a failure; leaves errno alone at the end.
  struct dirent* (*readdir)(DIR* folder);
  int (*closedir)(DIR* folder);
  int (*fsync)(int descriptor);
  int (*flock)(int descriptor, int operation);
  int (*ftruncate)(int descriptor, off_t size);
  int (*fchmod)(int descriptor, mode_t mode);
  int (*mkstemp)(char* name_template);
  int (*syncfs)(int descriptor);
  int (*linkat)(int from_folder, const char* from, int to_folder, const char* to, int flags);
  // menu watch's notices (host-services/change_notices.h).
  int (*inotify_init1)(int flags);
  int (*inotify_add_watch)(int descriptor, const char* path, std::uint32_t mask);
  int (*inotify_rm_watch)(int descriptor, int watch);
  int (*signalfd)(int descriptor, const sigset_t* signals, int flags);
  int (*poll)(struct pollfd* descriptors, nfds_t count, int timeout_ms);
};

// The real calls.
const SystemCalls& RealSystemCalls();
// The table in force.
const SystemCalls& Calls();
// Puts `calls` in force; gives back the table it replaces.
SystemCalls UseSystemCalls(const SystemCalls& calls);

}  // namespace tavlek::cli::sys
