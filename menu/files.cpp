#include "menu/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavlek::menu {
namespace {

constexpr int kDeepestFolder = 64;

std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

bool MakeFolders(const std::string& folder, std::string* why) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return true;
    errno = ENOTDIR;
    *why = Reason("make the folder", folder);
    return false;
  }
  const std::string parent = ParentOf(folder);
  if (parent != folder && !parent.empty() && !MakeFolders(parent, why)) return false;
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    *why = Reason("make the folder", folder);
    return false;
  }
  return true;
}

bool WriteAll(int descriptor, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

void Walk(const std::string& folder, const std::string& suffix, int depth, std::vector<std::string>& found) {
  if (depth > kDeepestFolder) return;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    // The listing tells a file's kind on most file systems; a stat where it cannot.
    struct stat status {};
    if (entry->d_type == DT_DIR || entry->d_type == DT_REG || entry->d_type == DT_LNK) {
      status.st_mode = entry->d_type == DT_DIR ? S_IFDIR : entry->d_type == DT_REG ? S_IFREG : S_IFLNK;
    } else if (::lstat(path.c_str(), &status) != 0) {
      continue;
    }
    if (S_ISDIR(status.st_mode)) {
      Walk(path, suffix, depth + 1, found);
    } else if (S_ISREG(status.st_mode) && name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      found.push_back(path);
    }
  }
  ::closedir(listing);
}

}  // namespace

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit) {
  bool missing = false;
  return ReadRegularFile(path, limit, &missing);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, bool* missing) {
  // Without blocking: a FIFO with no writer is seen for what it is at once.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  *missing = descriptor < 0 && (errno == ENOENT || errno == ENOTDIR);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) <= limit) {
    // The size it has now is read, no second read to find an end that is
    // known: a file that grows meanwhile is read as it was.
    const auto expected = static_cast<std::size_t>(status.st_size);
    std::string read_bytes(expected, '\0');
    std::size_t done = 0;
    ssize_t got = 1;
    while (done != expected && (got = ::read(descriptor, read_bytes.data() + done, expected - done)) > 0) {
      done += static_cast<std::size_t>(got);
    }
    read_bytes.resize(done);  // one that shrank since
    if (got >= 0) bytes = std::move(read_bytes);
  }
  ::close(descriptor);
  return bytes;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string pattern = ParentOf(path) + "/." + FileNameOf(path) + ".XXXXXX";
  std::string temporary = pattern;
  int descriptor = ::mkstemp(temporary.data());
  // The folders are made when the first file finds them missing.
  if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    if (!MakeFolders(ParentOf(path), why)) return false;
    temporary = pattern;
    descriptor = ::mkstemp(temporary.data());
  }
  if (descriptor < 0) {
    *why = Reason("write in", ParentOf(path));
    return false;
  }
  bool written = WriteAll(descriptor, bytes) && ::fchmod(descriptor, 0644) == 0;
  int error = written ? 0 : errno;
  if (::close(descriptor) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    errno = error;
    *why = Reason("write", path);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    *why = Reason("put in place", path);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool RemoveFile(const std::string& path, std::string* why) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  *why = Reason("remove", path);
  return false;
}

void RemoveEmptyFoldersUpTo(std::string folder, const std::string& stop) {
  while (folder.size() > stop.size() && folder.compare(0, stop.size(), stop) == 0 && ::rmdir(folder.c_str()) == 0) {
    folder = ParentOf(folder);
  }
}

std::vector<std::string> FilesBelow(const std::string& root, const std::string& suffix) {
  std::vector<std::string> found;
  Walk(root, suffix, 0, found);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace tavlek::menu
