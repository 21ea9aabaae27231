#include "platform/files.h"

#include <windows.h>

namespace tavlek::platform {

unsigned WindowsDirectory(char* out, unsigned capacity) { return GetWindowsDirectoryA(out, capacity); }

int RemoveFile(const char* path) { return DeleteFileA(path); }

bool AnyFileMatches(const char* path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace tavlek::platform
