// File services over a Wine prefix (platform/posix/wine_paths.h).
#include "platform/files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/posix/wine_paths.h"

namespace tavlek::platform {
namespace {
constexpr char kWindowsDirectory[] = "C:\\windows";

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsRegularFile(const std::string& host_path) {
  struct stat info;
  return ::stat(host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadAll(std::FILE* file, std::vector<unsigned char>* content) {
  unsigned char chunk[4096];
  std::size_t read = 0;
  try {
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) content->insert(content->end(), chunk, chunk + read);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return std::ferror(file) == 0;
}
}  // namespace

unsigned WindowsDirectory(char* out, unsigned capacity) {
  constexpr unsigned length = sizeof kWindowsDirectory - 1;
  if (capacity < length + 1) return length + 1;
  std::memcpy(out, kWindowsDirectory, length + 1);
  return length;
}

int RemoveFile(const char* path) {
  const auto host = posix::ToHostPath(path);
  if (!host) return 0;
  struct stat info;
  if (::lstat(host->c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 0;
  return ::unlink(host->c_str()) == 0 ? 1 : 0;
}

bool AnyFileMatches(const char* path) {
  const auto host = posix::ToHostPath(path);
  if (!host) return false;
  const auto slash = host->rfind('/');
  const std::string name = host->substr(slash + 1);
  if (!HasWildcard(name)) {
    struct stat info;
    return ::stat(host->c_str(), &info) == 0;
  }
  DIR* listing = ::opendir(host->substr(0, slash).c_str());
  if (listing == nullptr) return false;
  bool matched = false;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (::fnmatch(name.c_str(), entry->d_name, FNM_CASEFOLD) == 0) {
      matched = true;
      break;
    }
  }
  ::closedir(listing);
  return matched;
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>* content) {
  content->clear();
  const auto host = posix::ToHostPath(path);
  if (!host || !IsRegularFile(*host)) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(host->c_str(), "rb"));
  if (file == nullptr) return false;
  if (ReadAll(file.get(), content)) return true;
  content->clear();
  return false;
}

bool WriteWholeFile(const char* path, const std::vector<unsigned char>& content) {
  const auto host = posix::ToHostPath(path);
  if (!host) return false;
  std::FILE* file = std::fopen(host->c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace tavlek::platform
