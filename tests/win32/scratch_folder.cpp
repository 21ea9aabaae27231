// The scratch folder under Wine: C:\tavlek-scratch-<process>-<n> on the
// prefix's drive C:, unique among the test programs running in parallel.
#include "scratch_folder.h"

#include <windows.h>

#include <string>

namespace tavlek::testing {

// Under Wine no prefix is made for a test: the folder lies on the prefix's own drive C:.
class ScratchPrefix {};

namespace {

// Deletes depth first, because RemoveDirectoryA only takes an empty directory. For a path that
// does not exist the search fails, the loop is skipped and the last call fails without effect, so
// callers need not check first.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string child = path + "\\" + name;
      // DeleteFileA refuses a read-only file, such as MakeReadOnly leaves, so the attribute is
      // cleared first. The directory test below still works, as it reads the attributes captured
      // by the search.
      SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(child);
      } else {
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(search, &found));
    // An open search handle can keep the directory from going away, so it is closed before the
    // removal.
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder() {
  static unsigned counter = 0;
  // In process 312 the first folder is C:\tavlek-scratch-312-1, the second ends in -2.
  windows_root_ = "C:\\tavlek-scratch-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
  // Process ids are reused, so an earlier run that ended without its destructor may have left a
  // folder of this name.
  RemoveTree(windows_root_);
  CreateDirectoryA(windows_root_.c_str(), /*lpSecurityAttributes=*/nullptr);
}

ScratchFolder::~ScratchFolder() {
  RemoveTree(windows_root_);
}

// Replaces an existing file's contents; true only if the whole of bytes was written.
bool ScratchFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  HANDLE file = CreateFileA(Path(name).c_str(), GENERIC_WRITE, /*dwShareMode=*/0, /*lpSecurityAttributes=*/nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // The :: is needed, since the member of the same name hides the Windows function.
  const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// An empty file gives an empty string; nullopt means it could not be opened.
std::optional<std::string> ScratchFolder::ReadFile(const std::string& name) const {
  HANDLE file = CreateFileA(Path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, /*lpSecurityAttributes=*/nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  // A 5000-byte file arrives as 4096 and then 904 bytes; a read of 0 ends the loop.
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// Makes one level only: false if the parent is missing or the name is taken.
bool ScratchFolder::MakeFolder(const std::string& name) const {
  return CreateDirectoryA(Path(name).c_str(), /*lpSecurityAttributes=*/nullptr) != 0;
}

bool ScratchFolder::MakeReadOnly(const std::string& name) const {
  return SetFileAttributesA(Path(name).c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

bool ScratchFolder::Exists(const std::string& name) const {
  return GetFileAttributesA(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Lists files and folders directly inside the root, in the order the system returns them, so
// comparisons need sorting.
std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((windows_root_ + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

}  // namespace tavlek::testing
