/*
 * Holds one reason text, overwritten by each failure recorded, whether it comes from the Windows
 * error code, errno or the caller's own words.
 */
#include "win32/errors.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "system.h"

namespace tavlek::cli::sys {
namespace {
std::string last_error;
}  // namespace

// Call it straight after the failing call, as another system call may replace the code. "Access is
// denied.\r\n" is kept as "Access is denied"; a code without text is kept as its number.
bool Fail() {
  const DWORD code = GetLastError();
  char text[256] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      /*lpSource=*/nullptr, code, /*dwLanguageId=*/0, text, sizeof text,
                                      /*Arguments=*/nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  last_error = reason.empty() ? "system error " + std::to_string(code) : reason;
  return false;
}

void RememberErrno() {
  last_error = std::strerror(errno);
}

void RememberError(std::string reason) {
  last_error = std::move(reason);
}
std::string LastSystemError() {
  return last_error;
}

}  // namespace tavlek::cli::sys
