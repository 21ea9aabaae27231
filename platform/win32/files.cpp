/*
 * Finds, deletes, reads and writes files by ANSI path through the Windows file API. Handles that
 * are opened for content belong to a small wrapper, so early returns close them too. A read
 * delivers either the complete content or an empty buffer, and a write succeeds once the system
 * has accepted the last byte.
 */
#include "platform/files.h"

#include <windows.h>

#include <new>

namespace tavlek::platform {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  // Two copies would close the same handle twice.
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool ReadAll(HANDLE file, std::vector<unsigned char>* content) {
  LARGE_INTEGER size;
  // HighPart is nonzero from 4 GiB up; with the limit on LowPart, 2 GiB - 1 byte is the largest
  // size read, which fits the DWORD counts below.
  if (!GetFileSizeEx(file, &size) || size.HighPart != 0 || size.LowPart > 0x7FFFFFFF) return false;
  try {
    content->resize(size.LowPart);
  } catch (const std::bad_alloc&) {
    return false;
  }
  DWORD done = 0;
  while (done < size.LowPart) {
    DWORD read = 0;
    if (!ReadFile(file, content->data() + done, size.LowPart - done, &read, /*lpOverlapped=*/nullptr)) return false;
    if (read == 0) return false;  // the file became shorter
    done += read;
  }
  return true;
}

}  // namespace

unsigned WindowsDirectory(char* out, unsigned capacity) {
  return GetWindowsDirectoryA(out, capacity);
}

int RemoveFile(const char* path) {
  return DeleteFileA(path);
}

// The last component may hold wildcards, and a directory matches as well as a file.
bool AnyFileMatches(const char* path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>* content) {
  content->clear();
  FileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, /*lpSecurityAttributes=*/nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr));
  if (!file.valid()) return false;
  if (ReadAll(file.get(), content)) return true;
  // ReadAll may have resized and partly filled the buffer before it failed.
  content->clear();
  return false;
}

bool WriteWholeFile(const char* path, const std::vector<unsigned char>& content) {
  // CREATE_ALWAYS empties an existing file, so no old tail remains after shorter content; share
  // mode 0 keeps other opens out until the handle closes.
  FileHandle file(CreateFileA(path, GENERIC_WRITE, /*dwShareMode=*/0, /*lpSecurityAttributes=*/nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr));
  if (!file.valid()) return false;
  std::size_t done = 0;
  while (done < content.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(content.size() - done);
    if (!WriteFile(file.get(), content.data() + done, chunk, &written, /*lpOverlapped=*/nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace tavlek::platform
