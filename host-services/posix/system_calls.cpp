/*
 * Keeps one process-wide table of system calls, which starts as a copy of the real ones and can be
 * replaced whole while the program runs.
 */
#include "host-services/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tavlek::cli::sys {
namespace {

// open and openat take their mode only with O_CREAT or O_TMPFILE; passing it
// always is harmless.
int Open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

int OpenAt(int folder, const char* path, int flags, mode_t mode) {
  return ::openat(folder, path, flags, mode);
}

// Filled by position, so the order must match the fields of SystemCalls: rmdir and unlink, of one
// type, would swap unnoticed.
constexpr SystemCalls kReal{
    &Open,
    &OpenAt,
    &::read,
    &::write,
    &::close,
    &::mkdir,
    &::rmdir,
    &::unlink,
    &::rename,
    &::stat,
    &::lstat,
    &::fstat,
    &::opendir,
    &::fdopendir,
    &::readdir,
    &::closedir,
    &::fsync,
    &::flock,
    &::ftruncate,
    &::fchmod,
    &::mkstemp,
    &::syncfs,
    &::linkat,
    &::inotify_init1,
    &::inotify_add_watch,
    &::inotify_rm_watch,
    &::signalfd,
    &::poll,
};

// Built at the first call, so static initialisers in other files can use it too.
SystemCalls& InForce() {
  static SystemCalls calls = kReal;
  return calls;
}

}  // namespace

const SystemCalls& RealSystemCalls() {
  return kReal;
}

const SystemCalls& Calls() {
  return InForce();
}

// Copied before the assignment overwrites it; passing the result back in restores the earlier
// table.
SystemCalls UseSystemCalls(const SystemCalls& calls) {
  const SystemCalls previous = InForce();
  InForce() = calls;
  return previous;
}

}  // namespace tavlek::cli::sys
