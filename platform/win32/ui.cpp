/*
 * Forwards window calls to the system's ANSI functions, casting between the integer handle of the
 * interface and HWND; a handle of 0 is the null HWND that a failed search returns.
 */
#include "platform/ui.h"

#include <windows.h>

namespace tavlek::platform {
namespace {
HWND AsWindow(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}
}  // namespace

WindowHandle FindTopLevelWindow(const char* windowClass, const char* title) {
  return reinterpret_cast<WindowHandle>(FindWindowA(windowClass, title));
}

bool IsLiveWindow(WindowHandle window) {
  return IsWindow(AsWindow(window)) != FALSE;
}

void ShowWindowAs(WindowHandle window, int showCommand) {
  ShowWindow(AsWindow(window), showCommand);
}

// Returns only after the window has processed the message.
std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageA(AsWindow(window), message, wParam, lParam);
}

}  // namespace tavlek::platform
