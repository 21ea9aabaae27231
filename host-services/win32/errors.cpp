/*
 * Turns the calling thread's last Windows error into text and hands it to RememberError.
 */
#include "host-services/win32/errors.h"

#include <windows.h>

#include <string>

#include "host-services/system.h"

namespace tavlek::cli::sys {

bool Fail() {
  // Read before anything else, since a later system call may overwrite it.
  const DWORD code = GetLastError();
  char text[256] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      /*lpSource=*/nullptr, code, /*dwLanguageId=*/0, text, sizeof text,
                                      /*Arguments=*/nullptr);
  std::string reason(text, length);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" is kept as
  // "Access is denied".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  RememberError(reason.empty() ? "system error " + std::to_string(code) : reason);
  return false;
}

}  // namespace tavlek::cli::sys
