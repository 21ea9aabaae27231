/* The floor of a setup script: the same link files written by the smallest C
 * program that can, the way our saves write them (a new file beside the link,
 * then renamed over it), a group's folder made when its first link finds it
 * missing.
 *
 *   tavlek-link-floor LINK-BYTES LIST
 *
 * LIST holds one Linux path of a link a line; every link gets the bytes of
 * the file LINK-BYTES. Nothing is looked up, converted or checked beyond what
 * the system calls report. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char link_bytes[65536];
static size_t link_size;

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
  if (argc != 3) {
    fprintf(stderr, "usage: %s LINK-BYTES LIST\n", argv[0]);
    return 2;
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
  char path[4096];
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
    if (result != 0) {
      perror(path);
      return 1;
    }
  }
  fclose(list);
  return 0;
}
