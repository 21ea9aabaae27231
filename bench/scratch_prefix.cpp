#include "bench/scratch_prefix.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavlek::bench {
namespace {

std::string& Root() {
  static std::string root;
  return root;
}

const std::string& RootFolder() {
  if (Root().empty()) {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && *temporary ? temporary : "/tmp") + "/tavlek-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    Root() = pattern;
  }
  return Root();
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}

}  // namespace

void MakeFolder(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) throw std::runtime_error("mkdir " + path);
}

ScratchPrefix UseScratchPrefix(const std::string& name) {
  const std::string prefix = RootFolder() + "/" + name;
  const std::string drive_c = prefix + "/drive_c";
  const std::string programs = drive_c + "/windows/Start Menu/Programs";
  MakeFolder(programs);
  // As in a prefix that Wine made: C: is found through dosdevices.
  MakeFolder(prefix + "/dosdevices");
  ::symlink("../drive_c", (prefix + "/dosdevices/c:").c_str());
  ::setenv("WINEPREFIX", prefix.c_str(), /*overwrite=*/1);
  return {drive_c, programs};
}

void RemoveScratchPrefixes() {
  if (Root().empty()) return;
  RemoveTree(Root());
  Root().clear();
}

void RemoveFolderContents(const std::string& path) {
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  for (const std::string& name : names) RemoveTree(path + "/" + name);
}

void RemoveTree(const std::string& path) {
  ::nftw(path.c_str(), &RemoveEntry, /*nopenfd=*/16, FTW_DEPTH | FTW_PHYS);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  if (!file.flush()) throw std::runtime_error("write " + path);
}

std::string NumberedName(std::string_view stem, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, " %06d", number);
  return std::string(stem) + digits;
}

std::vector<std::string> NumberedNames(std::string_view stem, int count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 1; i <= count; ++i) names.push_back(NumberedName(stem, i));
  return names;
}

}  // namespace tavlek::bench
