/*
 * Holds the factory through which shell links are created, the system's unless replaced, so that
 * substitutes can be installed and later restored.
 */
#include "platform/shell_link.h"

namespace tavlek::platform {
namespace {
ShellLinkFactory current_factory = &CreateSystemShellLink;
}  // namespace

ComResult CreateShellLink(ShellLink** out) {
  return current_factory(out);
}

// Null puts the system factory back, so `current_factory` stays callable; pass the returned value
// in again to undo a replacement.
ShellLinkFactory ReplaceShellLinkFactory(ShellLinkFactory factory) {
  ShellLinkFactory previous = current_factory;
  current_factory = factory != nullptr ? factory : &CreateSystemShellLink;
  return previous;
}

}  // namespace tavlek::platform
