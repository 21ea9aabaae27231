/*
 * Maps errno values to WindowsError in one switch; a value it does not list becomes
 * kGeneralFailure.
 */
#include "platform/posix/system_errors.h"

#include <cerrno>

namespace tavlek::platform::posix {

WindowsError WindowsErrorOf(int errno_value) {
  switch (errno_value) {
    case 0: return WindowsError::kNone;
    case ENOENT: return WindowsError::kFileNotFound;
    case ENOTDIR: return WindowsError::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return WindowsError::kAccessDenied;
    // fork reports a process limit as EAGAIN, so it counts as a resource shortage.
    case ENOMEM:
    case EAGAIN: return WindowsError::kOutOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WindowsError::kDiskFull;
    default: return WindowsError::kGeneralFailure;
  }
}

}  // namespace tavlek::platform::posix
