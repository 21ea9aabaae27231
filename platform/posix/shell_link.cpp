#include "platform/shell_link.h"

namespace tavlek::platform {

ComResult InitializeCom() { return kOk; }

// The native link object comes with the shortcut operations.
ComResult CreateSystemShellLink(ShellLink** out) {
  *out = nullptr;
  return kFail;
}

}  // namespace tavlek::platform
