// There are no shell folder windows on Linux: no window is ever found, and the
// window services do nothing with the null window.
#include "platform/ui.h"

namespace tavlek::platform {

WindowHandle FindTopLevelWindow(const char*, const char*) {
  return 0;
}
bool IsLiveWindow(WindowHandle) {
  return false;
}
void ShowWindowAs(WindowHandle, int) {}
std::intptr_t SendWindowMessage(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) {
  return 0;
}

}  // namespace tavlek::platform
