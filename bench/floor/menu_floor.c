/* The floor of the desktop menu's runs: the same file work done by the
 * smallest C program that can, in one run.
 *
 *   tavlek-menu-floor PLAN
 *
 * PLAN is a list of steps, each a line "OP PATH" (W adds " LENGTH" and the
 * line is followed by LENGTH bytes):
 *   L  list a folder (every name read)
 *   R  read a file whole
 *   S  stat a path
 *   D  put what was written on the file system holding the path on disk
 *      (syncfs), as the host does before it reports a run done
 *   W  write the bytes beside the path and rename them over it (as the menu
 *      does a file it replaces), the folders on the way made when the first write finds one
 *      missing
 * Nothing is looked up, converted or checked beyond what the calls report. */
#define _GNU_SOURCE  /* syncfs */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static int make_folders(char *path) {
  char *slash = strrchr(path, '/');
  if (slash == NULL || slash == path) return 0;
  *slash = '\0';
  int made = mkdir(path, 0755) == 0 || errno == EEXIST;
  if (!made && errno == ENOENT) made = make_folders(path) == 0 && (mkdir(path, 0755) == 0 || errno == EEXIST);
  *slash = '/';
  return made ? 0 : -1;
}

static int write_once(const char *path, const char *bytes, size_t length) {
  char temporary[4200];
  if (snprintf(temporary, sizeof temporary, "%s.tmp", path) >= (int)sizeof temporary) return -1;
  const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  const int written = write(fd, bytes, length) == (ssize_t)length;
  if (close(fd) != 0 || !written) return -1;
  return rename(temporary, path);
}

static int write_file(char *path, const char *bytes, size_t length) {
  if (write_once(path, bytes, length) == 0) return 0;
  if (errno != ENOENT || make_folders(path) != 0) return -1;
  return write_once(path, bytes, length);
}

static int read_file(const char *path) {
  static char block[65536];
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t got;
  while ((got = read(fd, block, sizeof block)) > 0) {
  }
  close(fd);
  return got == 0 ? 0 : -1;
}

static int sync_file_system(const char *path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int synced = syncfs(fd);
  close(fd);
  return synced;
}

static int list_folder(const char *path) {
  DIR *folder = opendir(path);
  if (folder == NULL) return -1;
  while (readdir(folder) != NULL) {
  }
  closedir(folder);
  return 0;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s PLAN\n", argv[0]);
    return 2;
  }
  const int plan_fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (plan_fd < 0 || fstat(plan_fd, &status) != 0) {
    perror(argv[1]);
    return 3;
  }
  const size_t size = (size_t)status.st_size;
  char *plan = mmap(NULL, size + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE, plan_fd, 0);
  if (plan == MAP_FAILED) {
    perror(argv[1]);
    return 3;
  }
  close(plan_fd);
  int failures = 0;
  for (size_t at = 0; at < size;) {
    char *line = plan + at;
    char *end = memchr(line, '\n', size - at);
    if (end == NULL || end - line < 3) break;
    *end = '\0';
    at = (size_t)(end - plan) + 1;
    char *path = line + 2;
    int result = 0;
    switch (line[0]) {
      case 'L': result = list_folder(path); break;
      case 'R': result = read_file(path); break;
      case 'S': result = stat(path, &status); break;
      case 'D': result = sync_file_system(path); break;
      case 'W': {
        char *space = strrchr(path, ' ');
        if (space == NULL) return 4;
        *space = '\0';
        const size_t length = strtoul(space + 1, NULL, 10);
        if (length > size - at) return 4;
        result = write_file(path, plan + at, length);
        at += length;
        break;
      }
      default: return 4;
    }
    if (result != 0) ++failures;
  }
  if (failures != 0) fprintf(stderr, "%d step(s) failed\n", failures);
  return failures == 0 ? 0 : 1;
}
