// Top-level windows of the shell. There are none in the posix backend: no
// window is ever found there, so callers take their "no window" path.
#pragma once

#include <cstdint>

namespace tavlek::platform {

using WindowHandle = std::intptr_t;

inline constexpr int kShowNormal = 1;                      // SW_SHOWNORMAL
inline constexpr int kShowMinimized = 2;                   // SW_SHOWMINIMIZED
inline constexpr int kShowMaximized = 3;                   // SW_SHOWMAXIMIZED
inline constexpr int kShow = 5;                            // SW_SHOW
inline constexpr unsigned kSystemCommandMessage = 0x0112;  // WM_SYSCOMMAND
inline constexpr std::uintptr_t kRestoreCommand = 0xF120;  // SC_RESTORE

// A top-level window of this class whose whole caption is `title` (letter case
// ignored); 0 when there is none.
WindowHandle FindTopLevelWindow(const char* windowClass, const char* title);
bool IsLiveWindow(WindowHandle window);
void ShowWindowAs(WindowHandle window, int showCommand);
std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace tavlek::platform
