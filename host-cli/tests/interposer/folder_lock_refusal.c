/* Preloaded into the host by the lock tests: flock on a folder fails with the
   errno in TAVLEK_TEST_FOLDER_LOCK_ERROR, as on a file system that cannot lock
   a folder (EOPNOTSUPP) or a host short of locks (ENOLCK). Files lock as ever. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>

int flock(int descriptor, int operation) {
  static int (*real_flock)(int, int);
  if (real_flock == NULL) real_flock = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  const char* error = getenv("TAVLEK_TEST_FOLDER_LOCK_ERROR");
  struct stat status;
  if (error != NULL && fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    errno = atoi(error);
    return -1;
  }
  return real_flock(descriptor, operation);
}
