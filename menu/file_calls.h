// The system calls that the menu's file work makes, as one table its user may
// fill with calls of its own (a host that keeps its system calls in a table
// hands them on here, so that a test of the host reaches the menu's files as
// well). Until then, the real calls.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace tavlek::menu {

struct FileCalls {
  int (*open)(const char* path, int flags, mode_t mode);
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
  // Sets errno and gives nullptr on a failure; leaves errno alone at the end.
  struct dirent* (*readdir)(DIR* folder);
  int (*closedir)(DIR* folder);
  int (*fchmod)(int descriptor, mode_t mode);
  int (*mkstemp)(char* name_template);
  int (*linkat)(int from_folder, const char* from, int to_folder, const char* to, int flags);
};

const FileCalls& Calls();
void UseFileCalls(const FileCalls& calls);

}  // namespace tavlek::menu
