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

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

void MakeFolder(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) throw std::runtime_error("mkdir " + path);
}

std::string UseScratchPrefix(const std::string& name) {
  const std::string prefix = RootFolder() + "/" + name;
  const std::string programs = prefix + "/drive_c/windows/Start Menu/Programs";
  MakeFolder(programs);
  ::setenv("WINEPREFIX", prefix.c_str(), /*overwrite=*/1);
  return programs;
}

void RemoveScratchPrefixes() {
  if (Root().empty()) return;
  ::nftw(Root().c_str(), &RemoveEntry, /*nopenfd=*/16, FTW_DEPTH | FTW_PHYS);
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
  for (const std::string& name : names) {
    const std::string entry = path + "/" + name;
    ::nftw(entry.c_str(), &RemoveEntry, /*nopenfd=*/16, FTW_DEPTH | FTW_PHYS);
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> NumberedNames(std::string_view stem, int count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 1; i <= count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, " %06d", i);
    names.push_back(std::string(stem) + number);
  }
  return names;
}

}  // namespace tavlek::bench
