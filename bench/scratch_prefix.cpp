/*
 * Keeps a process-wide map of prefixes by name and points WINEPREFIX at the one asked for, so
 * paths mapped after that call land there. A prefix is made on first use and later handed out
 * again with whatever files it still holds, so a benchmark that needs an empty group must clear it
 * or use a new one. The remaining functions are file and naming helpers for setting up the
 * measured work.
 */
#include "bench/scratch_prefix.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_prefix.h"

namespace tavlek::bench {
namespace {

// Every prefix made so far, by name, until RemoveScratchPrefixes.
std::map<std::string, std::unique_ptr<testing::ScratchPrefix>>& Prefixes() {
  static std::map<std::string, std::unique_ptr<testing::ScratchPrefix>> prefixes;
  return prefixes;
}

}  // namespace

void MakeFolder(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) throw std::runtime_error("mkdir " + path);
}

ScratchPrefix UseScratchPrefix(const std::string& name) {
  // A reference into the map: the first use of a name adds an empty slot, which the assignment
  // below fills.
  std::unique_ptr<testing::ScratchPrefix>& made = Prefixes()[name];
  if (made == nullptr) {
    // As in a prefix that Wine made: C: is found through dosdevices.
    testing::PrefixLayout layout;
    layout.programs_folder = true;
    layout.c_drive_link = true;
    layout.in_force = false;  // which one is in force is said below, on every use
    made = std::make_unique<testing::ScratchPrefix>("bench-" + name, layout);
    if (!made->ok()) throw std::runtime_error("no scratch prefix " + name);
  }
  ::setenv("WINEPREFIX", made->prefix().c_str(), /*overwrite=*/1);
  return {made->drive_c(), made->drive_c() + "/windows/Start Menu/Programs"};
}

void RemoveScratchPrefixes() {
  Prefixes().clear();
}

void RemoveFolderContents(const std::string& path) {
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) return;
  // Names are gathered before anything is deleted, so that the folder does not change while
  // readdir walks it.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  for (const std::string& name : names) RemoveTree(path + "/" + name);
}

void RemoveTree(const std::string& path) {
  testing::RemoveTree(path);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that is missing or empty gives an empty string, not an exception; callers test for
  // that.
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  // Flushed here because the destructor would drop a write error silently.
  if (!file.flush()) throw std::runtime_error("write " + path);
}

std::string NumberedName(std::string_view stem, int number) {
  char digits[16];
  // 7 becomes " 000007"; names keep one length up to 999999.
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
