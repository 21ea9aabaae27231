/*
 * Writes and reads link files with bare system calls. A durable write keeps a fixed order: the
 * file is flushed, renamed into place, and then its folder is flushed, because the rename is a
 * change to the folder and not to the file.
 */
#include "bench/link_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace tavlek::bench {
namespace {

void FlushFolderOf(const std::string& path) {
  const int folder = ::open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool flushed = folder >= 0 && ::fsync(folder) == 0;
  if (folder >= 0) ::close(folder);
  if (!flushed) throw std::runtime_error("fsync folder of " + path);
}

}  // namespace

void WriteLinkFile(const std::string& path, const std::string& bytes, bool durable) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("open " + temporary);
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && (!durable || ::fsync(fd) == 0);
  // Close comes first so that the descriptor is released even after a failed write; the rename is
  // reached only once all bytes went out, so until then the old file stays whole.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    throw std::runtime_error("write " + path);
  }
  if (durable) FlushFolderOf(path);
}

long ReadLinkFile(const std::string& path) {
  char buffer[4096];
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("open " + path);
  const ssize_t read = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return static_cast<long>(read);
}

}  // namespace tavlek::bench
