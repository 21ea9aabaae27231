/* The floor of a setup script: the same link files written by the smallest C
 * program that can, the way our saves write them (a new file beside the link,
 * then renamed over it), a group's folder made when its first link finds it
 * missing.
 *
 *   tavlek-link-floor LINK-BYTES LIST [--durable | --fsync-each] [--log LOG]
 *
 * LIST holds one Linux path of a link a line; every link gets the bytes of
 * the file LINK-BYTES. Nothing is looked up, converted or checked beyond what
 * the system calls report. As the host does: with --log, the intent lines of
 * every link are appended to LOG in one write and flushed to the disk before
 * the first link is written, and a line confirms each link after it; with --durable, one syncfs of the links'
 * file system (and the log's) puts everything on the disk at the end; with
 * --fsync-each, the other way to the same end: an fsync of each link and of
 * each folder that changed. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char link_bytes[65536];
static size_t link_size;

static int log_fd = -1;

static int log_line(const char *kind, const char *path) {
  char line[4200];
  const int length = snprintf(line, sizeof line, "%s\t%s\n", kind, path);
  return length < (int)sizeof line && write(log_fd, line, (size_t)length) == length ? 0 : -1;
}

/* Every link's intent, in one write and one flush. */
static int log_intents(FILE *list) {
  static char all[1 << 24];
  size_t used = 0;
  char path[4096];
  while (fgets(path, sizeof path, list) != NULL) {
    path[strcspn(path, "\n")] = '\0';
    if (path[0] == '\0') continue;
    const int length = snprintf(all + used, sizeof all - used, "adding-item\t%s\n", path);
    if (length < 0 || (size_t)length >= sizeof all - used) return -1;
    used += (size_t)length;
  }
  rewind(list);
  return write(log_fd, all, used) == (ssize_t)used && fsync(log_fd) == 0 ? 0 : -1;
}

static int sync_file_system_of(const char *path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  const int synced = fd >= 0 && syncfs(fd) == 0;
  if (fd >= 0) close(fd);
  return synced ? 0 : -1;
}

static int fsync_path(const char *path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  const int synced = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  return synced ? 0 : -1;
}

/* Each link, each group's folder once (a list's links come group by group)
 * and the folder that holds the groups, where new ones were made. */
static int fsync_each(FILE *list) {
  char path[4096], folder[4096] = "";
  rewind(list);
  while (fgets(path, sizeof path, list) != NULL) {
    path[strcspn(path, "\n")] = '\0';
    if (path[0] == '\0') continue;
    if (fsync_path(path) != 0) return -1;
    char *slash = strrchr(path, '/');
    if (slash == NULL) continue;
    *slash = '\0';
    if (strcmp(path, folder) != 0 && fsync_path(path) != 0) return -1;
    strcpy(folder, path);
  }
  char *slash = strrchr(folder, '/');
  if (slash == NULL) return 0;
  *slash = '\0';
  return fsync_path(folder);
}

static int write_link(const char *path) {
  char temporary[4200];
  if (snprintf(temporary, sizeof temporary, "%s.tmp", path) >= (int)sizeof temporary) return -1;
  const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const int written = write(fd, link_bytes, link_size) == (ssize_t)link_size;
  if (close(fd) != 0 || !written) return -1;
  return rename(temporary, path);
}

int main(int argc, char **argv) {
  int durable = 0;
  const char *log_path = NULL;
  for (int i = 3; i < argc; ++i) {
    if (strcmp(argv[i], "--durable") == 0) {
      durable = 1;
    } else if (strcmp(argv[i], "--fsync-each") == 0) {
      durable = 2;
    } else if (strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      log_path = argv[++i];
    } else {
      argc = 0;
    }
  }
  if (argc < 3) {
    fprintf(stderr, "usage: %s LINK-BYTES LIST [--durable] [--log LOG]\n", argv[0]);
    return 2;
  }
  if (log_path != NULL && (log_fd = open(log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666)) < 0) {
    perror(log_path);
    return 3;
  }
  const int bytes = open(argv[1], O_RDONLY | O_CLOEXEC);
  const ssize_t got = bytes < 0 ? -1 : read(bytes, link_bytes, sizeof link_bytes);
  if (got <= 0) {
    perror(argv[1]);
    return 3;
  }
  link_size = (size_t)got;
  close(bytes);
  FILE *list = fopen(argv[2], "r");
  if (list == NULL) {
    perror(argv[2]);
    return 3;
  }
  if (log_fd >= 0 && log_intents(list) != 0) {
    perror(log_path);
    return 1;
  }
  char path[4096];
  static char last_link[4096];
  while (fgets(path, sizeof path, list) != NULL) {
    path[strcspn(path, "\n")] = '\0';
    if (path[0] == '\0') continue;
    int result = write_link(path);
    char *slash = strrchr(path, '/');
    if (result != 0 && errno == ENOENT && slash != NULL) {  /* the group's first link: make its folder */
      *slash = '\0';
      const int made = mkdir(path, 0777) == 0 || errno == EEXIST;
      *slash = '/';
      if (made) result = write_link(path);
    }
    if (result != 0 || (log_fd >= 0 && log_line("item-added", path) != 0)) {
      perror(path);
      return 1;
    }
    strcpy(last_link, path);
  }
  if (durable == 2 && (fsync_each(list) != 0 || (log_fd >= 0 && fsync(log_fd) != 0))) {
    perror("fsync");
    return 1;
  }
  fclose(list);
  if (durable == 1 && ((last_link[0] != '\0' && sync_file_system_of(last_link) != 0) ||
                  (log_path != NULL && sync_file_system_of(log_path) != 0))) {
    perror("syncfs");
    return 1;
  }
  return 0;
}
