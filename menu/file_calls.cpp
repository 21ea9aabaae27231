/*
 * Holds one table of system calls for the whole process; replacing it changes what every later use
 * of Calls reaches.
 */
#include "menu/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace tavlek::menu {
namespace {

// The real open is variadic, so its address does not fit the table's three-argument pointer.
int Open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

FileCalls& InForce() {
  static FileCalls calls{&Open,      &::read,     &::write,  &::close,   &::mkdir, &::rmdir,
                         &::unlink,  &::rename,   &::stat,   &::lstat,   &::fstat, &::opendir,
                         &::readdir, &::closedir, &::fchmod, &::mkstemp, &::linkat};
  return calls;
}

}  // namespace

const FileCalls& Calls() {
  return InForce();
}

void UseFileCalls(const FileCalls& calls) {
  InForce() = calls;
}

}  // namespace tavlek::menu
