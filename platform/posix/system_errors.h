// The one translation of the C library's errno into the Windows error that
// the system reports for the same failure; each service then gives that error
// in its own form (a COM result, a program-start result).
#pragma once

namespace tavlek::platform::posix {

enum class WindowsError {
  kNone = 0,
  kFileNotFound = 2,     // ERROR_FILE_NOT_FOUND
  kPathNotFound = 3,     // ERROR_PATH_NOT_FOUND
  kAccessDenied = 5,     // ERROR_ACCESS_DENIED
  kOutOfMemory = 8,      // ERROR_NOT_ENOUGH_MEMORY
  kDiskFull = 112,       // ERROR_DISK_FULL
  kGeneralFailure = 31,  // ERROR_GEN_FAILURE: anything else
};

WindowsError WindowsErrorOf(int errno_value);

}  // namespace tavlek::platform::posix
